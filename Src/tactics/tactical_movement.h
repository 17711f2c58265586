// Tactical movement: the formation state machine that moves squadrons and fleets across the
// battle map leg by leg, and the troops' own steps along their courses: turning, line steps of one
// map unit through the terrain with detours round what blocks them, the fuel or battery they pay,
// diving and climbing, and leaving the battle at the map's edge.
//
// A course lives in the troop's tactical record: the moving or turning status, the move count (a
// signed speed budget), and the move work words {octant, major length, minor length, error} of
// the line, or the wanted heading in word 3 while turning.
//
// Move flags left by a cell step for the operation step that follows it: 0x10 the course ended,
// 0x01 it ended on the attack target unit, 0x04 it ended on the move target unit, 0x02 the troop
// follows its attack target unit.
#pragma once

#include "platform/win/types.h"

inline constexpr BYTE kMoveOnAttackTarget = 0x01;
inline constexpr BYTE kMoveFollowsAttackTarget = 0x02;
inline constexpr BYTE kMoveOnMoveTarget = 0x04;
inline constexpr BYTE kMoveCourseEnded = 0x10;

// One step of the formation state machine of a squadron (mode 0) or a fleet (mode 1), driven by
// the move state set with setCpDfMove / setFDfMove: 1 starts a move to target slot 0 of the
// (flagship) squadron, 3 closes the formation up on its flagship; 4, 5 and 7 wait for the members.
void procTacMove(WORD country, WORD number, int mode);
// Courses for one leg (stage 4: at most 20 line steps; stage 5: to the target) to every member
// ship's place in the formation. 0 when the squadron has no target.
int moveTacFormation(WORD country, WORD number, int stage, int mode);
// Courses that bring every member to its place round the flagship where it stands.
void gatherTacFormation(WORD country, WORD number, int mode);

// Gives a troop a course toward point {x, y} (0xF0C0 none: follow its target unit; 0xF0BF: head
// for its attack target). setCount 1 restarts its move count, dropRoute 1 drops a searched route.
void setTDmoveCourse(WORD country, WORD troop, const WORD* point, int setCount, int dropRoute);

// The troops' own steps of the tactical turn. Each answers 0 but where noted.
// A division's or an air unit's new-order step: status 0x80 (course done) looks for the next
// target, status 0x40 (new order) gives the course.
int stepTroopOrderFlags(WORD country, WORD troop);
// One turn's worth of turning toward the wanted heading; the course is set again once there.
int turnTacTroop(WORD country, WORD troop);
// Spends the troop's speed on cell steps (75 a step, 450 for an air unit) and handles the end of
// its course.
int procTacCorpsMove(WORD country, WORD troop);
// An air unit's step while it has no course: fuel, and the order home when it runs low.
int stepAirStandby(WORD country, WORD troop);
// The troop leaves the battle with what it carries; a formation lead takes its formation along.
int withdrawTacTroop(WORD country, WORD troop);
// One step of the troop's course: 1 when the course ended.
int stepTacTroopCell(WORD country, WORD troop);
// A submarine's or an aircraft's step between layers (diving, surfacing, climbing).
void stepTDupDown(WORD country, WORD troop);

// Moves point (in/out) up to n line steps toward target: 0 when it reached the target, else 1.
int walkTacLine(WORD* point, const WORD* target, int n);
// The point an air unit heads for: its route point, its attack or move target unit's position, or
// target slot 0. 1 when out holds a map point, 0 when it holds the none or follow mark.
int resolveAirTargetPoint(WORD country, WORD troop, WORD* out);

// The state of a fresh process.
void resetTacMovementState();

// Takes the squadron out of its fleet's formation: the fleet forgets the members that already
// moved or turned in this step (while it forms up, 4, 5 or 7), the squadron becomes independent,
// the fleet's and the squadron's speeds are worked out again, and the squadron keeps the heading
// of the fleet's flagship squadron.
void makeCpDindependent(WORD country, WORD squadron);

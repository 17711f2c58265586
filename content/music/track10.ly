\version "2.24.0"
% Game track 8, "砲煙弾雨" (music/track10.ogg): a battle at sea; fast and percussive.
% D minor, 4/4, crotchet = 152. Brass section, French horns, strings in driving quavers,
% drum kit, timpani.
% Form: drums rise from silence – the strings' quavers – A (brass) – B (horns) – A – break for
% drums and timpani – B – A – coda: one last blow and the drums alone, as at the opening.

global = { \key d \minor \time 4/4 \tempo 4 = 152 \partial 4 r4 }

themeA = \relative c'' {
  d2. a4 | d4 e f g | a2 g4 f | e2. r4 | f2. e4 | d4 c bes a | bes4 a g e | a1 |
}
themeB = \relative c'' {
  f2 g4 a | bes2 a4 g | a2 f4 d | e2. r4 | f2 g4 a | c2 bes4 a | g4 f e cis | d1 |
}
% The strings' figure on D: root and fifth only, so that it fits every chord it is moved to.
run = { d'8 d' a d' d' a d' a | }
runA = {
  \run \run \transpose d f \run \transpose d c \run
  \transpose d bes, \run \transpose d g \run \transpose d g \run \transpose d a \run
}
runB = {
  \transpose d bes, \run \transpose d g \run \run \transpose d a \run
  \transpose d bes, \run \transpose d f \run \transpose d a \run \run
}
beat = \drummode { bd8 bd sn bd bd bd sn sn | }
lead = \drummode { <bd cymc>8 bd sn bd bd bd sn sn | }
roll = \drummode { sn16 sn sn sn sn sn sn sn tomh8 tomh toml toml | }

brass = {
  R1*6
  <>\f \themeA
  R1*8
  <>\f \themeA
  R1*4
  R1*8
  <>\ff \themeA
  R1*2 | r2.
}

horns = {
  R1*6
  R1*8
  <>\f \transpose c c, \themeB
  R1*8
  R1*4
  <>\f \transpose c c, \themeB
  \relative c' { d1\mf | f | a | e | d | f | e | a | }
  R1*2 | r2.
}

strings = {
  R1*2
  <>\mf \run \run \run \transpose d a \run
  \runA \runB \runA
  R1*4
  \runB \runA
  d'4\mf r r2 | R1 | r2.
}

kit = \drummode {
  r2 sn8\p sn sn sn | sn16\< sn sn sn sn sn sn sn tomh8 tomh toml toml |
  \repeat unfold 3 { \beat } \roll
  \repeat unfold 3 { \lead \beat \beat \beat }
  sn16\f sn sn sn sn sn sn sn tomh8 tomh toml toml | \lead \beat \roll
  \repeat unfold 4 { \lead \beat \beat \beat }
  <bd cymc>4\f r r2 | r2 sn8\p sn sn sn | r2.
}

timpani = \relative c {
  R1*6
  \repeat unfold 3 { d4\f r a r | R1*3 | d4 r r2 | R1*2 | a4 a8 a a4 r | }
  d8\f d d d a a a a | d4 r a r | d8 d d d a a a a | d4 r a4 a |
  \repeat unfold 2 { d4\f r a r | R1*3 | d4 r r2 | R1*2 | a4 a8 a a4 r | }
  d4\f r r2 | R1 | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "brass section" } { \global \brass }
    \new Staff \with { midiInstrument = "french horn" } { \global \horns }
    \new Staff \with { midiInstrument = "string ensemble 1" midiMaximumVolume = #0.7 } { \global \strings }
    \new DrumStaff \with { midiMaximumVolume = #0.85 } { \global \kit }
    \new Staff \with { midiInstrument = "timpani" } { \clef bass \global \timpani }
  >>
  \midi { }
}

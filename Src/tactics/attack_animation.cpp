#include "tactics/attack_animation.h"

// No animation is written yet, so none ever plays.
BYTE gAnimating = 0;

// The attack animation over the tactical map.
#pragma once

#include "platform/win/types.h"

// 1 while a shot or the bomb sequence plays: the view must not scroll under it.
extern BYTE gAnimating;

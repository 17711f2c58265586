// The four status windows of each map mode: headquarters, information, results and lists.
#pragma once

#include "platform/win/types.h"

void toggleStrHq();
void toggleStrInfo();
void toggleStrResult();
void toggleStrList();
void toggleTacHq();
void toggleTacInfo();
void toggleTacResult();
void toggleTacList();

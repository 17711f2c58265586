#include "nations/national_affairs.h"

// The national policy dialogs are not written yet: no measure is taken.
int showNationalPolicyMenu(HWND, int) {
    return 0;
}

// Intelligence is not written yet: no use is made.
int doIntelligence(HWND) {
    return 0;
}

// The commander appointment list is not written yet: nobody is appointed.
void showCommanderAppointment(HWND, int) {}

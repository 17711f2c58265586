#include "strategy/attack_orders.h"

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"
#include "strategy/main_window.h"

// The meeting scan is not written yet: it finds nothing, and like a scan that passed the last
// country it lets the day go on.
void findStrBattles() {
    PostMessageA(getWindowHandle(0), kMsgDayTimer, 0, 0);
}

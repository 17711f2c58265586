#include "platform/backend/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/backend/desktop_scaling.h"
#include "platform/backend/sdl/sdl_library.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/surface.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/termination.h"
#include "platform/win/window_system.h"

namespace platform::sdl {

struct SdlBackend::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string error;
    bool fullScreen = false;
    SDL_Cursor* cursor = nullptr;
    // The window lost its picture (resized, full screen toggled, exposed): the next frame is whole.
    bool wantsFullFrame = true;
    bool iconSet = false;
    int width = 1280;
    int height = 1024;
    DesktopView view{};
};

namespace {

int virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    default:
        return 0;
    }
}

int buttonIndex(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return 1;
    if (b == SDL_BUTTON_MIDDLE) return 2;
    return 0;
}

// An SDL surface over a picture's pixels (which must outlive it).
SDL_Surface* pictureSurface(const IconPicture& p) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p.argb.data()), p.width, p.height,
                                              32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

// The program's own cursor picture with its hot spot, or the system shape the handle names.
SDL_Cursor* makeCursor(HCURSOR handle) {
    if (const IconPicture* p = cursorPicture(handle)) {
        if (SDL_Surface* surface = pictureSurface(*p)) {
            SDL_Cursor* made = SDL_CreateColorCursor(surface, p->hotX, p->hotY);
            SDL_FreeSurface(surface);
            if (made != nullptr) return made;
        }
    }
    return SDL_CreateSystemCursor(systemCursorId(handle) == 32514 ? SDL_SYSTEM_CURSOR_WAIT
                                                                  : SDL_SYSTEM_CURSOR_ARROW);
}

// The window shows the icon of the first top-level window whose class has one (the main window's,
// icon 220), once there is such a window.
void setWindowIcon(SdlBackend::State& s) {
    for (HWND top : windowSystem().topLevels) {
        const WindowRecord* w = windowSystem().find(top);
        if (w == nullptr || !w->windowClass) continue;
        const IconPicture* p = iconPicture(w->windowClass->icon);
        if (p == nullptr) continue;
        if (SDL_Surface* surface = pictureSurface(*p)) {
            SDL_SetWindowIcon(s.window, surface);
            SDL_FreeSurface(surface);
        }
        s.iconSet = true;
        return;
    }
}

// Where the desktop goes in the window's output now: whole-number steps, letter-boxed.
void fitView(SdlBackend::State& s) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    s.view = fitDesktopView(w, h, s.width, s.height);
}

// The desktop pixel under a point of the window.
POINT desktopPoint(const SdlBackend::State& s, int x, int y, bool* inside) {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    SDL_GetRendererOutputSize(s.renderer, &outputW, &outputH);
    return windowPointToDesktop(s.view, windowW, windowH, outputW, outputH, s.width, s.height, x, y, inside);
}

} // namespace

SdlBackend::SdlBackend(const char* title) : state_(std::make_unique<State>()) {
    auto& s = *state_;
    s.width = Backend::desktopWidth();
    s.height = Backend::desktopHeight();
    if (!loadSdl(s.error)) return;
    // SIGTERM and SIGINT are the program's own (they end it without the quit question); SDL would
    // turn them into the close request that asks.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        s.error = SDL_GetError();
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Start at the desktop's own size where the display has room, else as large as its usable area
    // allows with the desktop's proportions (a window manager's frame and panels taken off).
    int w = s.width, h = s.height;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const int roomW = std::max(usable.w - 16, 320), roomH = std::max(usable.h - 40, 256);
        if (w > roomW || h > roomH) {
            const DesktopView fit = fitDesktopView(roomW, roomH, s.width, s.height);
            w = fit.picture.right - fit.picture.left;
            h = fit.picture.bottom - fit.picture.top;
        }
    }
    s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (s.window == nullptr) {
        s.error = SDL_GetError();
        return;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (s.renderer == nullptr) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (s.renderer == nullptr) {
        s.error = SDL_GetError();
        return;
    }
    fitView(s);
    s.texture =
        SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
    if (s.texture == nullptr) {
        s.error = SDL_GetError();
        return;
    }
    // Sharp pixels whatever the hint said when the texture was made: no filtering when scaled.
    SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
    SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
    audio_.close();
    auto& s = *state_;
    if (SDL_Quit == nullptr) return; // SDL never loaded: nothing was made
    if (s.cursor) SDL_FreeCursor(s.cursor);
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    SDL_Quit();
}

bool SdlBackend::ok() const {
    return state_->texture != nullptr;
}
const char* SdlBackend::error() const {
    return state_->error.c_str();
}

// The window system shows the box as one of its own dialogs.
int SdlBackend::showMessageBox(const MessageBoxRequest&) {
    return -1;
}

void showStartProblem(const char* title, const char* text) {
    std::string error;
    if (!loadSdl(error)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

void SdlBackend::exitProcess(int code) {
    code = runProcessExitHook(code);
    std::fflush(nullptr);
    audio_.close();
    if (SDL_Quit != nullptr) SDL_Quit();
    std::_Exit(code);
}

std::uint64_t SdlBackend::ticks() {
    return SDL_GetTicks64();
}

bool SdlBackend::pollInput(InputEvent& out) {
    auto& s = *state_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out = InputEvent{InputEvent::Kind::Quit, 0, 0, 0, 0, {}};
            return true;
        case SDL_MOUSEMOTION: {
            const POINT p = desktopPoint(s, e.motion.x, e.motion.y, nullptr);
            out = InputEvent{InputEvent::Kind::MouseMove, p.x, p.y, 0, 0, {}};
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool inside = false;
            const POINT p = desktopPoint(s, e.button.x, e.button.y, &inside);
            // A press on a band reaches nothing; a release anywhere still ends a drag.
            if (e.type == SDL_MOUSEBUTTONDOWN && !inside) break;
            out = InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                           : InputEvent::Kind::MouseUp,
                             p.x,
                             p.y,
                             buttonIndex(e.button.button),
                             0,
                             {}};
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = e.key.keysym.sym;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    s.fullScreen = !s.fullScreen;
                    SDL_SetWindowFullscreen(s.window, s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    s.wantsFullFrame = true;
                }
                break;
            }
            int vk = virtualKey(key);
            if (vk == 0) break;
            out = InputEvent{
                e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, vk, {}};
            return true;
        }
        case SDL_TEXTINPUT:
            out = InputEvent{InputEvent::Kind::Text, 0, 0, 0, 0, e.text.text};
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitView(s);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                s.wantsFullFrame = true;
            break;
        default:
            break;
        }
    }
    return false;
}

void SdlBackend::waitForInput(std::uint64_t until) {
    // Asleep until input comes or the next timer is due. A signal does not wake SDL's wait, so it
    // is never longer than a quarter of a second: the loop then sees a termination request.
    constexpr std::uint64_t kLongestWait = 250;
    if (terminationRequested()) return;
    std::uint64_t nowMs = ticks();
    std::uint64_t wait = until > nowMs ? std::min(until - nowMs, kLongestWait) : 0;
    if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
}

void SdlBackend::idlePoll() {
    SDL_Delay(1);
}

bool SdlBackend::takeFullFrameRequest() {
    return std::exchange(state_->wantsFullFrame, false);
}

void SdlBackend::showCursor(HCURSOR cursor) {
    auto& s = *state_;
    SDL_Cursor* made = makeCursor(cursor);
    SDL_SetCursor(made);
    if (s.cursor) SDL_FreeCursor(s.cursor);
    s.cursor = made;
}

void SdlBackend::present(const Surface& desktop, std::span<const RECT> changed) {
    auto& s = *state_;
    if (s.texture == nullptr) return;
    const RECT bounds{0, 0, std::min(desktop.width(), s.width), std::min(desktop.height(), s.height)};
    for (const RECT& c : changed) {
        RECT r = rectIntersection(c, bounds);
        if (rectEmpty(r)) continue;
        SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateTexture(s.texture, &area, desktop.row(r.top) + 4 * static_cast<std::ptrdiff_t>(r.left),
                          static_cast<int>(desktop.stride()));
    }
    // What the renderer showed before is gone after a present: the whole texture goes again, which
    // costs little next to composing.
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    fitView(s);
    const RECT& p = s.view.picture;
    const SDL_Rect picture{p.left, p.top, p.right - p.left, p.bottom - p.top};
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &picture);
    SDL_RenderPresent(s.renderer);
    if (!s.iconSet) setWindowIcon(s);
}

} // namespace platform::sdl

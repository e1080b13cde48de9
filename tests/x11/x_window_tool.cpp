// vellamor-x-tool: what the window scripts need of an X display that xdotool does not
// give without a window manager.
//
//   vellamor-x-tool close WINDOW
//       Asks the window to close as a window manager's close button does: a
//       WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
//   vellamor-x-tool launch-to-menu PROGRAM [ARG...]
//       Starts the program and reports, in milliseconds from the start, when its
//       window maps and when the window first shows the mode menu's blue (0, 0, 170)
//       in its second text row, which holds no text (above the status strip or
//       without it); then ends the program with SIGTERM. The window's pixels are
//       read every millisecond.
//
// Exit status 0 on success, 1 on failure (with a message), 2 for bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vellamor-x-tool close WINDOW\n"
               "       vellamor-x-tool launch-to-menu PROGRAM [ARG...]\n");
  return 2;
}

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
    std::fprintf(stderr, "vellamor-x-tool: cannot send to window 0x%lx\n", window);
    return 1;
  }
  XSync(display, False);
  return 0;
}

// The window's name (_NET_WM_NAME, else WM_NAME), or "".
std::string WindowName(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  std::string name;
  if (XGetWindowProperty(display, window, netName, 0, 256, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!name.empty()) return name;
  }
  char* plain = nullptr;
  if (XFetchName(display, window, &plain) != 0 && plain != nullptr) {
    name = plain;
    XFree(plain);
  }
  return name;
}

// A mapped top-level window whose name starts with "Vellamor", or 0.
Window FindProgramWindow(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state != IsViewable) continue;
    if (WindowName(display, children[i]).rfind("Vellamor", 0) == 0) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

enum class Look { kGone, kNotYet, kMenu };

// The height of the window's status strip, when shown, in a window that high: 20
// rows for each 420 of the window (at least 20), as window_geometry.h lays it out.
int StripHeight(int windowHeight) {
  return 20 * std::max(1, windowHeight / 420);
}

// Whether the window shows the menu; kGone when it is no longer there to read (SDL
// may make its window again when the renderer starts).
Look LookAtWindow(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return Look::kGone;
  if (attributes.map_state != IsViewable) return Look::kGone;
  // Row 2 of 25 in the 4:3 picture, centred in the picture area at any size: the
  // window above the status strip, or all of it when the strip is hidden.
  for (const int strip : {StripHeight(attributes.height), 0}) {
    const int height = attributes.height - strip;
    const int area = std::min(height, attributes.width * 3 / 4);
    const int y = (height - area) / 2 + area * 6 / 100;
    XImage* image = XGetImage(display, window, attributes.width / 2, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return Look::kGone;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    if (pixel == 0x0000AAul) return Look::kMenu;
  }
  return Look::kNotYet;
}

int LaunchToMenu(Display* display, char** argv) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("vellamor-x-tool: fork");
    return 1;
  }
  if (child == 0) {
    execv(argv[0], argv);
    std::perror("vellamor-x-tool: exec");
    _exit(127);
  }
  auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  double mapped = -1;
  double menu = -1;
  Window window = 0;
  while (ms() < 10000) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "vellamor-x-tool: the program ended before its menu showed\n");
      return 1;
    }
    if (window == 0) {
      window = FindProgramWindow(display);
      if (window != 0 && mapped < 0) mapped = ms();
    }
    if (window != 0) {
      const Look look = LookAtWindow(display, window);
      if (look == Look::kMenu) {
        menu = ms();
        break;
      }
      if (look == Look::kGone) window = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (menu < 0) {
    std::fprintf(stderr, "vellamor-x-tool: no menu within 10 s\n");
    return 1;
  }
  std::printf("window %.1f ms, menu %.1f ms\n", mapped, menu);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "vellamor-x-tool: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  int status = 0;
  if (std::strcmp(argv[1], "close") == 0 && argc == 3) {
    status = Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else if (std::strcmp(argv[1], "launch-to-menu") == 0) {
    status = LaunchToMenu(display, argv + 2);
  } else {
    status = Usage();
  }
  XCloseDisplay(display);
  return status;
}

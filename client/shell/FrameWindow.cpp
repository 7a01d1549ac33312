/*
 * Puts the platform layer's MainWindow behind the CFrameWindow interface by owning one and
 * forwarding calls to it. CreateFrameWindow makes the platform window first and wraps it only on
 * success, so the methods use Window without a null check. Only show and screenSize add a step of
 * their own to the forwarding.
 */
#include "shell/FrameWindow.h"

namespace {

using platform::window::MainWindow;

class CScreenFrameWindow : public CFrameWindow {
 public:
  explicit CScreenFrameWindow(std::unique_ptr<MainWindow> Made) : Window(std::move(Made)) {}

  // The pointer is lent: Window keeps ownership, so it must not be used after this object is gone.
  TWindowHandle handle() override { return Window.get(); }
  void translate(const SDL_Event& Event, std::vector<platform::window::WindowEvent>& Events) override {
    Window->translate(Event, Events);
  }
  void setTitle(const std::string& Title) override { Window->setTitle(Title); }
  void setIcon() override { Window->setIcon(); }
  void show(bool Maximized) override {
    Window->show();
    // False only leaves out the maximize call; nothing here takes back an earlier maximising.
    if (Maximized) Window->maximize();
  }
  void hide() override { Window->hide(); }
  void clientSize(int* Width, int* Height) override { Window->clientSize(Width, Height); }
  void clientOrigin(int* X, int* Y) override { Window->clientOrigin(X, Y); }
  void windowRect(int* X, int* Y, int* Width, int* Height) override { Window->windowRect(X, Y, Width, Height); }
  void setWindowRect(int X, int Y, int Width, int Height) override { Window->setWindowRect(X, Y, Width, Height); }
  void normalRect(int* X, int* Y, int* Width, int* Height) override { Window->normalRect(X, Y, Width, Height); }
  bool maximized() override { return Window->maximized(); }
  void setMinimumClientSize(int Width, int Height) override { Window->setMinimumClientSize(Width, Height); }
  void screenSize(int* Width, int* Height) override {
    // When the platform cannot tell the screen's size, the client area's size stands in, so
    // callers need no failure path.
    if (!MainWindow::screenSize(Width, Height)) clientSize(Width, Height);
  }
  void setPopupStyle(bool Popup) override { Window->setPopupStyle(Popup); }
  void cursorPosition(int* X, int* Y) override { Window->cursorPosition(X, Y); }
  void captureMouse(bool Capture) override { Window->captureMouse(Capture); }
  void setCursor(platform::window::PointerShape Shape) override { Window->setCursor(Shape); }
  void showCursor(bool Visible) override { Window->showCursor(Visible); }

 private:
  std::unique_ptr<MainWindow> Window;
};

}  // namespace

std::unique_ptr<CFrameWindow> CreateFrameWindow(const std::string& Title, int ClientWidth, int ClientHeight,
                                                std::string* Error) {
  std::unique_ptr<MainWindow> Made = MainWindow::Create(Title, ClientWidth, ClientHeight, Error);
  // Error is passed straight to MainWindow::Create, so the reason for a failure comes from there.
  if (!Made) return nullptr;
  return std::make_unique<CScreenFrameWindow>(std::move(Made));
}

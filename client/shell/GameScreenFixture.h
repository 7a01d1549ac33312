// Test support of the tests that receive packets into the client with its
// main window: the world of the receive-function tests
// (protocol/GameWorldFixture.h), the controller's run state as at the start
// (the data files read, no reconnect waiting), the main window on the
// title screen or on the game screen with its side column, and frames that
// arrive as from the socket for the controller to take.
#pragma once

#include <cstring>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/GraphicsFixture.h"
#include "gui/GUI.h"
#include "protocol/GameWorldFixture.h"
#include "protocol/MessageQueue.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/MainWindow.h"
#include "sidepanel/ContentWindows.h"
#include "support/Paths.h"

namespace shell_test {

class TGameScreenTest : public protocol_test::TGameWorldTest {
 protected:
  void SetUp() override {
    TGameWorldTest::SetUp();
    ObjectTypesReloaded = true;
    SpritesReloaded = true;
    // The reconnection an earlier test left waiting.
    ReconnectPending = false;
  }
  void TearDown() override {
    GUIMessageQueue.ClearMessages();
    delete MainWindow;
    MainWindow = nullptr;
    TGameWorldTest::TearDown();
  }

  // The main window in title mode (the client before the world is entered),
  // or on the game screen with its side columns.
  static void ShowTitleScreen() {
    InitGUILook();
    if (Skins == nullptr) InitGuiImageRects();
    delete MainWindow;
    MainWindow = new CMainWindow(600, 500);
  }
  static void ShowGameScreen() {
    ShowTitleScreen();
    LoadGameScreenGraphics();
    MainWindow->setGameMode(true);
  }
  // The standard picture file (fonts and skins) in the application folder,
  // loaded: the game screen's windows measure their texts.
  static void LoadGameScreenGraphics() {
    if (NumberOfPictures > 0) return;  // the fake fonts alone do not count
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(GraphicsFixture::StandardPictures()));
    LoadPictureFile();
  }
  // Puts one frame in the receive buffer as the socket does and lets the
  // controller take it.
  void Arrive(const std::vector<protocol_test::TBytes>& Packets) {
    protocol_test::TBytes Payload;
    for (const protocol_test::TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
    ArriveFrame(tools::codec::EncodeFrame(Key, Payload));
  }
  static void ArriveFrame(const protocol_test::TBytes& Frame) {
    ResetReceiveBuffer();
    std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
    NextToWrite = CompleteBytes = int(Frame.size());
    EventPacketReceived();
  }
  // The body of an open window of the side column, or null.
  template <typename Body>
  static Body* SideBody(int Identifier) {
    if (MainWindow == nullptr || MainWindow->DialogWindow == nullptr) return nullptr;
    CGenericContentWindow* Window = MainWindow->DialogWindow->FindContentWindow(Identifier);
    return Window != nullptr ? dynamic_cast<Body*>(Window->getBody()) : nullptr;
  }
};

}  // namespace shell_test

// The program's one top-level window. Here: its handling of the host-lookup
// result, which the network module delivers to the frame as the lookup
// window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CMainFrame {
 public:
  // Becomes the one frame and the network module's lookup window.
  CMainFrame();
  virtual ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // The lookup with handle LookupHandle has finished with Error (0 = found).
  // A result for any other lookup than the running one is dropped.
  int OnHostResolved(uint64_t LookupHandle, int Error);
};

// The one frame, or null.
extern CMainFrame* MainFrame;

// Opens a web address in the browser and returns at once: the callback that
// dialogs hand to their links. It goes to the installed opener; without one
// the address is dropped.
void OpenURL(const char* Address);
// Installs the opener of OpenURL (tests install their own); null removes it.
void SetURLOpener(std::function<void(const std::string& Address)> Opener);

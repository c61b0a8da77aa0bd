#pragma once

#include <gtest/gtest.h>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/window_system.h"
#include "system/modules.h"

// The system driver over the headless window system, with a focused window and no desktop
// program for the requesters until a test names one.
class TRequestersFixture : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindowSystem();
    UseFileDialogProgram({TFileDialogKind::None, ""});
    SetHeadlessMessageBoxAnswer(0);
    InitSystemModule();
    TWindowDesc desc;
    window_.Reset(CreatePlatformWindow(desc));
    SetFocusWindow(window_.Handle());
  }

  TPlatformWindow window_;
};

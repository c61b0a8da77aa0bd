// The requesters in a page, for tools/web/page_tests.py: each line on standard output is one
// answer, which the test holds against the dialogs it answered in the browser.
#include <quorvex/quorvex.h>

#include <cstdio>
#include <string>

namespace {

void Say(const char* what, const TString& answer) {
  std::printf("%s [%s]\n", what, StringToBytes(answer).c_str());
  std::fflush(stdout);
}

void Requesters() {
  ShowNotice(Str("A notice"), 0);
  Say("confirm accepted", StringFromInt(AskConfirm(Str("Go on?"), 0)));
  Say("confirm dismissed", StringFromInt(AskConfirm(Str("Go on again?"), 1)));
  Say("proceed", StringFromInt(AskProceed(Str("Save first?"), 0)));
  Say("file", AskFileName(Str("Open"), Str("png"), 0, Str("")));
  Say("folder", AskFolderName(Str("Folder"), Str("")));
  // A new tab is the browser's to allow: the test presses a key first, as a player would.
  if (OpenGraphics(320, 200, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  Say("waiting for a key", Str(""));
  while (!KeyWasHit(KEY_SPACE)) FlipGraphics(-1);
  OpenUrlExternally(Str("http://127.0.0.1:9/quorvex-new-tab"));
  Say("url", Str("asked"));
}

}  // namespace

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Requesters);
}

// Shows one requester with the system's own dialogs, under the application title "Requester
// Probe", and writes what it answered as one line "answer=..." on standard output, for
// tools/windows/check-requesters.sh, which answers the dialog from outside with xdotool.
//   requester_probe notice|confirm|proceed
//   requester_probe open|save|folder <initial path>
//   requester_probe url <url>
#include <cstdio>
#include <string>

#include "core/application.h"
#include "core/text.h"
#include "system/modules.h"
#include "system/requesters.h"

namespace {

void Answer(const std::string& text) {
  std::printf("answer=%s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: requester_probe <requester> [argument]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const TString argument = argc > 2 ? StringFromBytes(argv[2]) : TString();
  SetApplicationTitle(Str("Requester Probe"));
  InitSystemModule();
  if (kind == "notice") {
    ShowNotice(Str("The probe's notice"), 0);
    Answer("returned");
  } else if (kind == "confirm") {
    Answer(std::to_string(AskConfirm(Str("Confirm the probe?"), 1)));
  } else if (kind == "proceed") {
    Answer(std::to_string(AskProceed(Str("Proceed with the probe?"), 0)));
  } else if (kind == "open") {
    Answer(StringToBytes(
        AskFileName(Str("Probe open file"), Str("Text Files:txt;All Files:*"), 0, argument)));
  } else if (kind == "save") {
    Answer(StringToBytes(AskFileName(Str("Probe save file"), Str("Text Files:txt"), 1, argument)));
  } else if (kind == "folder") {
    Answer(StringToBytes(AskFolderName(Str("Probe folder"), argument)));
  } else if (kind == "url") {
    OpenUrlExternally(argument);
    Answer("handed over");
  } else {
    std::fprintf(stderr, "requester_probe: unknown requester %s\n", kind.c_str());
    return 2;
  }
  return 0;
}

#include "platform/external_program.h"
#include "platform/file_dialog.h"

namespace {

// The file name buffer of the requester holds 4095 bytes and its terminator.
constexpr size_t kMaxPathBytes = 4095;

}  // namespace

TString RunFileDialog(const TFileDialogRequest& request) {
  TFileDialogProgram program = CurrentFileDialogProgram();
  if (program.Kind == TFileDialogKind::None || program.Path.empty()) return TString();
  // Room for the longest answer taken, its line end, and one byte that shows it was longer.
  TProgramResult result =
      RunProgram(program.Path, FileDialogArguments(program.Kind, request), kMaxPathBytes + 2);
  if (result.ExitCode != 0 || result.OutputCut) return TString();
  std::string path = result.Output;
  if (!path.empty() && path.back() == '\n') path.pop_back();
  if (path.empty() || path.size() > kMaxPathBytes) return TString();
  return StringFromBytes(path);
}

/*
 * Decides which dialog program serves a file request and turns the request into that program's
 * argument vector. The choice rests on one process-wide setting, which overrides the search of
 * PATH until it is forgotten. FileDialogArguments hands the request to the builder for the given
 * kind; both builders share the helpers that convert text, form the start path and order the
 * filters. Nothing here starts a program.
 */
#include "platform/file_dialog.h"

#include <optional>

#include "platform/external_program.h"
#include "platform/latin1_text.h"
#include "platform/window_system.h"

namespace {

// Empty means no choice was made. A stored program of kind None is still a choice, and keeps
// CurrentFileDialogProgram from searching PATH.
std::optional<TFileDialogProgram>& ChosenProgram() {
  static std::optional<TFileDialogProgram> program;
  return program;
}

// An argument is a C string: text after a 0 character never reaches the program.
std::string CutAtNul(std::string text) {
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

std::string Label(const TString& text) {
  return CutAtNul(Latin1ToUtf8(text));
}

// Paths go through StringToBytes, not the Latin-1 to UTF-8 conversion that Label gives displayed
// text.
std::string PathBytes(const TString& path) {
  return CutAtNul(StringToBytes(path));
}

// Where the dialog starts: the folder with the file name in it, the folder alone (with a
// trailing "/" so that it is taken as the folder to open), or the name alone.
std::string StartPath(const TFileDialogRequest& request) {
  std::string folder = PathBytes(request.Folder);
  // A folder request ignores FileName. Otherwise "/home/a" with "b.png" gives "/home/a/b.png".
  std::string name = request.Mode == TFileDialogMode::Folder ? "" : PathBytes(request.FileName);
  if (folder.empty()) return name;
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

// The filters with the preselected one first: neither program has an option that picks the
// filter shown at the start, both show the first.
std::vector<const TFileFilter*> OrderedFilters(const TFileDialogRequest& request) {
  // Holds pointers into request.Filters, so the result must not outlive the request or a change to
  // that list.
  std::vector<const TFileFilter*> ordered;
  int32_t count = static_cast<int32_t>(request.Filters.size());
  if (request.Preselected >= 0 && request.Preselected < count) {
    ordered.push_back(&request.Filters[request.Preselected]);
  }
  for (const TFileFilter& f : request.Filters) {
    // Compares addresses, not contents, so only the preselected entry itself is skipped: with four
    // filters and Preselected 2 the order is 2, 0, 1, 3. An index out of range keeps the list's
    // order.
    if (ordered.empty() || ordered.front() != &f) ordered.push_back(&f);
  }
  return ordered;
}

std::string JoinedPatterns(const TFileFilter& filter) {
  std::string out;
  for (const TString& p : filter.Patterns) {
    if (!out.empty()) out += ' ';
    out += Label(p);
  }
  return out;
}

std::vector<std::string> ZenityArguments(const TFileDialogRequest& request) {
  std::vector<std::string> args{"--file-selection", "--title=" + Label(request.Title)};
  if (request.Mode == TFileDialogMode::Save) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  } else if (request.Mode == TFileDialogMode::Folder) {
    args.push_back("--directory");
  }
  std::string start = StartPath(request);
  // Left out when empty, so the program picks its own starting place.
  if (!start.empty()) args.push_back("--filename=" + start);
  if (request.Mode != TFileDialogMode::Folder) {
    for (const TFileFilter* f : OrderedFilters(request)) {
      args.push_back("--file-filter=" + Label(f->Name) + " | " + JoinedPatterns(*f));
    }
  }
  return args;
}

std::vector<std::string> KDialogArguments(const TFileDialogRequest& request) {
  std::vector<std::string> args{"--title=" + Label(request.Title)};
  switch (request.Mode) {
    case TFileDialogMode::Open:
      args.push_back("--getopenfilename");
      break;
    case TFileDialogMode::Save:
      args.push_back("--getsavefilename");
      break;
    case TFileDialogMode::Folder:
      args.push_back("--getexistingdirectory");
      break;
  }
  args.push_back("--");
  // Pushed even when empty, because the filter that follows is recognised by its position after
  // the start path.
  args.push_back(StartPath(request));
  if (request.Mode != TFileDialogMode::Folder && !request.Filters.empty()) {
    std::string filter;
    // All filters share one argument, a line for each with the patterns before the name, as in
    // "*.png *.jpg|Images".
    for (const TFileFilter* f : OrderedFilters(request)) {
      if (!filter.empty()) filter += '\n';
      filter += JoinedPatterns(*f) + "|" + Label(f->Name);
    }
    args.push_back(filter);
  }
  return args;
}

}  // namespace

TFileDialogProgram FindFileDialogProgram() {
  std::string zenity = FindProgramOnPath("zenity");
  if (!zenity.empty()) return TFileDialogProgram{TFileDialogKind::Zenity, zenity};
  std::string kdialog = FindProgramOnPath("kdialog");
  if (!kdialog.empty()) return TFileDialogProgram{TFileDialogKind::KDialog, kdialog};
  return TFileDialogProgram{};
}

void UseFileDialogProgram(const TFileDialogProgram& program) {
  ChosenProgram() = program;
}

void ForgetFileDialogProgram() {
  ChosenProgram().reset();
}

TFileDialogProgram CurrentFileDialogProgram() {
  if (ChosenProgram()) return *ChosenProgram();
  if (IsHeadlessWindowSystem()) return TFileDialogProgram{};
  // The result is not kept, so each call without a chosen program searches PATH again.
  return FindFileDialogProgram();
}

std::vector<std::string> FileDialogArguments(TFileDialogKind kind,
                                             const TFileDialogRequest& request) {
  switch (kind) {
    case TFileDialogKind::Zenity:
      return ZenityArguments(request);
    case TFileDialogKind::KDialog:
      return KDialogArguments(request);
    case TFileDialogKind::None:
      break;
  }
  return {};
}

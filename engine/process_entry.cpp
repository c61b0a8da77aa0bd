#include "engine/process_entry.h"

#include <exception>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/object.h"
#include "platform/process_signals.h"
#include "platform/program_arguments.h"
#include "platform/program_path.h"
#include "platform/return_from_main.h"
#include "platform/standard_streams.h"

int RunProcess(int argc, char** argv, void (*body)()) {
  ConnectStandardStreams();
  InstallSignalHandlers();
  SetUncaughtErrorNotice(ShowUnseenUncaughtError);
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  std::string path = ProgramFilePath();
  if (path.empty() && !arguments.empty()) path = arguments.front();
  ProgramLocation where = LocateProgram(path);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  StartApplication(static_cast<int>(pointers.size()), pointers.data(), where.directory, where.path);
  try {
    body();
  } catch (const TObject& error) {
    EndWithUncaughtError(error.ToString());
  } catch (const std::exception& error) {
    EndWithUncaughtError(Str(error.what()));
  } catch (...) {
    EndWithUncaughtError(Str("Unhandled exception"));
  }
  RunExitHandlers();
  return ReturnFromMain(0);
}

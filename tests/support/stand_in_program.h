#pragma once

#include <string>
#include <vector>

// A program written at test time in a folder of its own, standing in for a desktop program (a
// file dialog, the URL opener): every run records the arguments it was given, then writes the
// fixed output and ends with the fixed exit code. The folder goes with the object.
class TStandInProgram {
 public:
  TStandInProgram(const std::string& output, int exitCode);
  ~TStandInProgram();
  TStandInProgram(const TStandInProgram&) = delete;
  TStandInProgram& operator=(const TStandInProgram&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }
  bool WasRun() const;
  // The arguments of the last run (after the program name); empty when it never ran.
  std::vector<std::string> Arguments() const;
  // For runs nobody waits for: true once a run has recorded its arguments, false when the time
  // is up first.
  bool WaitForRun(int millis) const;

 private:
  std::string folder_;
  std::string path_;
  std::string record_;
};

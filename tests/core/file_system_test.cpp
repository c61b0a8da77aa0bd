#include "core/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/bank_stream.h"
#include "tests/core/system_calls.h"
#include "tests/core/utf8_path.h"

namespace fs = std::filesystem;

namespace {

class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    // The process id and the test's name keep runs at the same time apart. A folder left behind by
    // a process with the same id is removed below, so that each test starts empty.
    root_ = fs::temp_directory_path() /
            ("core_fs_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  // Out of the folder first: neither system lets a test that runs later find its way back, and
  // Windows does not remove a working directory. Nor read-only files, which some tests leave.
  void TearDown() override {
    fs::current_path(start_);
    // The root comes first, because without the owner's rights on it the loop below could not list
    // it. Links are passed over there: fs::permissions follows them, and a target may be missing
    // or lie elsewhere.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (!entry.is_symlink())
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(root_);
  }
  // Names are UTF-8, as the engine's are.
  fs::path At(const std::string& name) const { return root_ / PathFromUtf8(name); }
  // P("") is the test folder with a slash at its end, since std::filesystem adds a separator for
  // an empty name.
  TString P(const std::string& name) const { return StringFromBytes(Utf8Of(At(name))); }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps Windows from changing line ends. The temporary stream closes at the end of
    // the statement, so the bytes are in the file when the next call looks.
    std::ofstream(At(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(At(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Skips the test where no link can be made: mingw-w64's C++ library makes none, and Windows
  // itself only with developer mode on. The test then returns when IsSkipped().
  void Link(const std::string& target, const std::string& link, bool folder) const {
    std::error_code error;
    if (folder)
      fs::create_directory_symlink(At(target), At(link), error);
    else
      fs::create_symlink(At(target), At(link), error);
    if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
  }
  fs::path start_;
  fs::path root_;
};

struct TextCase {
  const char* in;
  const char* out;
};

}  // namespace

TEST(PathNames, Normalize) {
  // The second argument asks for the trailing slash to be dropped. A single slash goes, so "a/b//"
  // becomes "a/b/", and a root such as "C:/" or "/" keeps its own. A drive without a slash gets
  // one either way.
  EXPECT_EQ(NormalizePath(u"C:\\games\\", 1), u"C:/games");
  EXPECT_EQ(NormalizePath(u"C:\\games\\", 0), u"C:/games/");
  EXPECT_EQ(NormalizePath(u"C:", 0), u"C:/");
  EXPECT_EQ(NormalizePath(u"C:games", 0), u"C:/games");
  EXPECT_EQ(NormalizePath(u"C:/", 1), u"C:/");
  EXPECT_EQ(NormalizePath(u"", 1), u"");
  EXPECT_EQ(NormalizePath(u"/", 1), u"/");
  EXPECT_EQ(NormalizePath(u"a/b//", 1), u"a/b/");
  EXPECT_EQ(TrimTrailingSlash(u"x/"), u"x");
  EXPECT_EQ(TrimTrailingSlash(u"x"), u"x");
}

TEST(PathNames, Splitting) {
  const struct {
    const char16_t* path;
    const char16_t* name;
    const char16_t* without;
    const char16_t* ext;
    const char16_t* base;
  } cases[] = {
      {u"old.dir/readme", u"readme", u"old.dir/readme", u"", u"readme"},
      {u"a.tar.gz", u"a.tar.gz", u"a.tar", u"gz", u"a.tar"},
      {u"C:\\x\\y.txt", u"y.txt", u"C:/x/y", u"txt", u"y"},
      {u"noext", u"noext", u"noext", u"", u"noext"},
      {u"dir/", u"", u"dir/", u"", u""},
  };
  // The extension begins at the last dot of the file name, so the dot in "old.dir" does not count,
  // and "a.tar.gz" has the extension "gz" and the base name "a.tar".
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToBytes(c.path));
    EXPECT_EQ(FileNameOf(c.path), c.name);
    EXPECT_EQ(PathWithoutExtension(c.path), c.without);
    EXPECT_EQ(ExtensionOf(c.path), c.ext);
    EXPECT_EQ(BaseNameOf(c.path), c.base);
  }
}

// A path with nothing above it, a root or a bare name, gives the marker "<bad_dir>" rather than an
// empty string.
TEST(PathNames, ParentDirectory) {
  EXPECT_EQ(ParentDirectory(u"C:/games"), u"C:/");
  EXPECT_EQ(ParentDirectory(u"C:/"), u"<bad_dir>");
  EXPECT_EQ(ParentDirectory(u"readme.txt"), u"<bad_dir>");
  EXPECT_EQ(ParentDirectory(u"a\\b\\c"), u"a/b");
  EXPECT_EQ(ParentDirectory(u"/usr"), u"/");
  EXPECT_EQ(ParentDirectory(u"/"), u"<bad_dir>");
}

TEST(PathNames, AbsolutePath) {
  EXPECT_EQ(AbsolutePath(u"C:/a/./b/../c"), u"C:/a/c");
  EXPECT_EQ(AbsolutePath(u"C:/.."), u"<bad_dir>");
  // The marker holds "<" and ">", which the file functions refuse to look at, so passing it on
  // finds nothing.
  EXPECT_EQ(PathKind(AbsolutePath(u"C:/..")), PATH_NONE);
  EXPECT_EQ(AbsolutePath(u"C:\\a\\\\b\\"), u"C:/a/b");
  EXPECT_EQ(AbsolutePath(u"/usr/./lib/../bin"), u"/usr/bin");
  EXPECT_EQ(AbsolutePath(u"/usr/.."), u"/");
  EXPECT_EQ(AbsolutePath(u"/.."), u"<bad_dir>");
  EXPECT_EQ(AbsolutePath(u"//server/share/x/.."), u"//server/share");
  // An empty path, "." and relative names start from the working directory, so the expected values
  // are built from it.
  TString cwd = WorkingDirectory();
  EXPECT_EQ(AbsolutePath(u""), cwd);
  EXPECT_EQ(AbsolutePath(u"."), cwd);
  EXPECT_EQ(AbsolutePath(u"x"), cwd + u"/x");
  EXPECT_EQ(AbsolutePath(u"x/../y/"), cwd + u"/y");
}

TEST_F(FileSystem, WorkingDirectory) {
  ASSERT_EQ(SetWorkingDirectory(P("") + u"/"), 1);
  EXPECT_EQ(WorkingDirectory(), StringFromBytes(Utf8Of(fs::current_path())));
  EXPECT_EQ(WorkingDirectory(), TrimTrailingSlash(P("")));
  fs::create_directory(root_ / "w");
  // Resolved while the test folder is still the working directory; after the next call the same
  // text would mean another path.
  EXPECT_EQ(AbsolutePath(u"w\\x"), P("w/x"));
  EXPECT_EQ(SetWorkingDirectory(u"w"), 1);
  EXPECT_EQ(WorkingDirectory(), P("w"));
  EXPECT_EQ(SetWorkingDirectory(u"missing"), 0);
}

TEST_F(FileSystem, QueriesOnRealFiles) {
  Write("f.bin", "12345");
  fs::create_directory(root_ / "d");
  EXPECT_EQ(PathKind(P("f.bin")), PATH_FILE);
  EXPECT_EQ(PathKind(P("d")), PATH_DIR);
  EXPECT_EQ(PathKind(P("d/")), PATH_DIR);
  EXPECT_EQ(PathKind(P("missing")), PATH_NONE);
  EXPECT_EQ(PathKind(u"/dev/null"), PATH_NONE);
  EXPECT_EQ(PathByteSize(P("f.bin")), 5);
  EXPECT_EQ(PathByteSize(P("missing")), -1);
  EXPECT_EQ(PathModifiedTime(P("missing")), 0);
  // Emscripten's libc++ has no from_sys, and its file system under Node.js does not keep a
  // time set: 10^9 s read back as 2^31 - 1.
#if !defined(__EMSCRIPTEN__)
  const std::chrono::sys_seconds moment{std::chrono::seconds(1000000000)};
  fs::last_write_time(At("f.bin"), fs::file_time_type::clock::from_sys(moment));
  EXPECT_EQ(PathModifiedTime(P("f.bin")), 1000000000);
#endif
  // Windows keeps only a read-only attribute for files, which the owner's write bit sets.
  const struct {
    const char* name;
    int32_t mode;
    int32_t onLinux;
    int32_t onWindows;
  } modes[] = {
      {"f.bin", 0640, 0640, 0666}, {"f.bin", 0400, 0400, 0444}, {"f.bin", 0644, 0644, 0666},
      {"d", 0555, 0555, 0777},     {"d", 0755, 0755, 0777},
  };
  for (const auto& m : modes) {
    SetPathPermissions(P(m.name), m.mode);
    EXPECT_EQ(PathPermissions(P(m.name)), kOnWindows ? m.onWindows : m.onLinux)
        << m.name << " " << std::oct << m.mode;
  }
  EXPECT_EQ(PathPermissions(P("missing")), -1);
  // Names with "<" or ">" are never examined, even when such a file exists.
  Write("a<b", "x");
  EXPECT_EQ(PathKind(P("a<b")), PATH_NONE);
  EXPECT_EQ(PathByteSize(P("a<b")), -1);
}

TEST_F(FileSystem, FileChanges) {
  Write("ro", "x");
  fs::permissions(root_ / "ro", fs::perms::owner_read);
  // Write protection on the file does not stop EraseFile.
  EXPECT_EQ(EraseFile(P("ro")), 1);
  EXPECT_FALSE(fs::exists(root_ / "ro"));
  // A file that never existed counts as erased: 1 means that no such file is left.
  EXPECT_EQ(EraseFile(P("never")), 1);

  Write("full", "content");
  EXPECT_EQ(MakeEmptyFile(P("full")), 1);
  // An existing file is emptied, not left alone.
  EXPECT_EQ(Read("full"), "");
  EXPECT_EQ(MakeEmptyFile(P("no/dir/file")), 0);
  EXPECT_EQ(MakeEmptyFile(P("x>y")), 0);
  // Linux would accept the name, so the refusal must come from the function itself.
  EXPECT_FALSE(fs::exists(root_ / "x>y"));

  EXPECT_EQ(MovePath(P("full"), P("moved")), 1);
  EXPECT_EQ(PathKind(P("moved")), PATH_FILE);
  EXPECT_EQ(MovePath(P("full"), P("again")), 0);

  fs::create_directory(root_ / "dir");
  // Folders are refused here, even empty ones; EraseDirectory is for those.
  EXPECT_EQ(EraseFile(P("dir")), 0);
  EXPECT_TRUE(fs::is_directory(root_ / "dir"));
}

TEST_F(FileSystem, EraseFileRemovesALinkNotItsTarget) {
  Write("target", "keep");
  fs::permissions(root_ / "target", fs::perms::owner_read);
  // Read back instead of assumed, because Windows reports other permission bits than the ones set.
  const fs::perms readOnly = fs::status(root_ / "target").permissions();
  Link("target", "link", false);
  if (IsSkipped()) return;
  EXPECT_EQ(EraseFile(P("link")), 1);
  EXPECT_FALSE(fs::is_symlink(root_ / "link"));
  EXPECT_EQ(Read("target"), "keep");
  // Erasing clears write protection when needed. Doing so through the link would have changed the
  // target, so its permissions are compared too.
  EXPECT_EQ(fs::status(root_ / "target").permissions(), readOnly);
}

TEST_F(FileSystem, MakeDirectory) {
  EXPECT_EQ(MakeDirectory(P("single"), 0), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "single"));
  // The folder already exists, which counts as success.
  EXPECT_EQ(MakeDirectory(P("single"), 0), 1);
  // With 0 the parent must exist; with 1, as below, missing parents are made along the way.
  EXPECT_EQ(MakeDirectory(P("x/y"), 0), 0);
  EXPECT_EQ(MakeDirectory(P("a\\b\\c\\"), 1), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "a" / "b" / "c"));
  EXPECT_EQ(MakeDirectory(P("a/b/c"), 1), 1);
  Write("a/b/file", "");
  // A file stands where a folder is needed, so nothing can be made beneath it.
  EXPECT_EQ(MakeDirectory(P("a/b/file/d"), 1), 0);
  ASSERT_EQ(SetWorkingDirectory(P("")), 1);
  EXPECT_EQ(MakeDirectory(u"rel/one", 1), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "rel" / "one"));
  EXPECT_EQ(MakeDirectory(u"../..", 1), 1);
  // This path resolves to "<bad_dir>". It must be refused, and no folder of that name may appear
  // in the working directory.
  EXPECT_EQ(MakeDirectory(u"/..", 1), 0);
  EXPECT_FALSE(fs::exists(root_ / "<bad_dir>"));
}

TEST_F(FileSystem, ListDirectory) {
  for (int i = 0; i < 250; ++i) Write("f" + std::to_string(i), "");
  fs::create_directory(root_ / "sub");
  // With 1 the entries "." and ".." are left out, so 250 files and one folder give 251 names.
  std::vector<TString> names = ListDirectory(P(""), 1);
  ASSERT_EQ(names.size(), 251u);
  std::set<TString> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), 251u);
  EXPECT_TRUE(unique.count(u"f249"));
  EXPECT_TRUE(unique.count(u"sub"));
  EXPECT_FALSE(unique.count(u"."));
  std::vector<TString> all = ListDirectory(P("sub/"), 0);
  // The system returns entries in no fixed order, so they are sorted before comparing.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<TString>{u".", u".."}));
  EXPECT_TRUE(ListDirectory(P("missing"), 1).empty());

  auto handle = OpenDirectory(P("sub"));
  ASSERT_TRUE(handle);
  // An empty name marks the end of the folder. Reading through a handle does not filter, so the
  // empty folder still yields "." and "..".
  int entries = 0;
  while (!NextDirectoryEntry(handle).empty()) ++entries;
  EXPECT_EQ(entries, 2);
  CloseDirectory(handle);
  // A closed handle answers as if at the end.
  EXPECT_EQ(NextDirectoryEntry(handle), u"");
  EXPECT_FALSE(OpenDirectory(P("missing")));
}

TEST_F(FileSystem, DuplicateAndEraseTrees) {
  fs::create_directories(root_ / "src" / "inner" / "deep");
  Write("src/a.txt", "alpha");
  std::string big(100000, '\0');
  // 13 is odd, so the pattern runs through all 256 byte values, including zeros and line ends. A
  // copy that treated the file as text would show up.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13);
  Write("src/inner/big.bin", big);
  Write("src/inner/deep/z", "zz");
  EXPECT_EQ(DuplicateFile(P("src/a.txt"), P("copy.txt")), 1);
  EXPECT_EQ(Read("copy.txt"), "alpha");
  EXPECT_EQ(DuplicateFile(P("nothing"), P("copy2")), 0);
  EXPECT_EQ(DuplicateFile(P("src/a.txt"), P("no/dir/copy")), 0);

  EXPECT_EQ(DuplicateDirectory(P("src"), P("dst\\")), 1);
  EXPECT_EQ(Read("dst/a.txt"), "alpha");
  EXPECT_EQ(Read("dst/inner/big.bin"), big);
  EXPECT_EQ(Read("dst/inner/deep/z"), "zz");
  // The source must be a folder, and below, the destination must not be an existing file.
  EXPECT_EQ(DuplicateDirectory(P("src/a.txt"), P("dst2")), 0);
  Write("blocker", "");
  EXPECT_EQ(DuplicateDirectory(P("src"), P("blocker")), 0);

  // With 0 a folder that still has entries is left untouched.
  EXPECT_EQ(EraseDirectory(P("dst"), 0), 0);
  EXPECT_TRUE(fs::exists(root_ / "dst"));
  // One write-protected file inside must not stop the whole tree from being removed.
  fs::permissions(root_ / "dst" / "a.txt", fs::perms::owner_read);
  EXPECT_EQ(EraseDirectory(P("dst/"), 1), 1);
  EXPECT_FALSE(fs::exists(root_ / "dst"));
  // Unlike EraseFile, this reports a missing path as a failure.
  EXPECT_EQ(EraseDirectory(P("missing"), 1), 0);
  fs::create_directory(root_ / "empty");
  EXPECT_EQ(EraseDirectory(P("empty"), 0), 1);
}

// Names beyond ASCII reach the system whole: on Windows as UTF-16, not through a code page
// (which has no "ж" in western Europe).
TEST_F(FileSystem, NamesBeyondAscii) {
  const std::string folder = "crème_ж";
  const std::string inner = folder + "/brûlée";
  const std::string file = "pâté_€.txt";
  ASSERT_EQ(MakeDirectory(P(inner + "/ü"), 1), 1);
  EXPECT_TRUE(fs::is_directory(At(inner + "/ü")));
  SaveText(Str("délice"), P(folder + "/" + file));
  EXPECT_EQ(Read(folder + "/" + file), "délice");
  EXPECT_EQ(PathKind(P(folder + "/" + file)), PATH_FILE);
  // Six letters take seven bytes, because "é" is two bytes in UTF-8.
  EXPECT_EQ(PathByteSize(P(folder + "/" + file)), 7);
  std::vector<TString> names = ListDirectory(P(folder), 1);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<TString>{Str("brûlée"), Str(file)}));

  EXPECT_EQ(MovePath(P(folder + "/" + file), P(inner + "/" + file)), 1);
  EXPECT_EQ(Read(inner + "/" + file), "délice");
  // From inside the folder, bare names must reach the same files as full paths do.
  ASSERT_EQ(SetWorkingDirectory(P(inner)), 1);
  EXPECT_EQ(WorkingDirectory(), P(inner));
  EXPECT_EQ(LoadText(Str(file)), Str("délice"));
  EXPECT_EQ(AbsolutePath(Str("ü/../" + file)), P(inner + "/" + file));

  EXPECT_EQ(DuplicateDirectory(P(folder), P("copié")), 1);
  EXPECT_EQ(Read("copié/brûlée/" + file), "délice");
  // The working directory lies inside the tree about to be erased, so the test steps out first.
  ASSERT_EQ(SetWorkingDirectory(P("")), 1);
  EXPECT_EQ(EraseDirectory(P(folder), 1), 1);
  EXPECT_FALSE(fs::exists(At(folder)));
  EXPECT_TRUE(fs::exists(At("copié/brûlée/ü")));
}

TEST_F(FileSystem, DuplicateFileReportsAFullDevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Write("data", std::string(200000, 'x'));
  // Writes to /dev/full fail for lack of space. With buffered output the error may not show until
  // the data is flushed, and the copy must still report it.
  EXPECT_EQ(DuplicateFile(P("data"), u"/dev/full"), 0);
}

TEST_F(FileSystem, EraseDirectoryRemovesLinksWithoutFollowingThem) {
  fs::create_directories(root_ / "outside");
  Write("outside/precious", "keep");
  fs::create_directories(root_ / "tree");
  // Both links lead out of the tree. Following either while erasing would destroy the file or
  // folder outside it.
  Link("outside", "tree/dirlink", true);
  Link("outside/precious", "tree/filelink", false);
  if (IsSkipped()) return;
  EXPECT_EQ(EraseDirectory(P("tree"), 1), 1);
  EXPECT_FALSE(fs::exists(root_ / "tree"));
  EXPECT_EQ(Read("outside/precious"), "keep");
}

namespace {
// Serves "pipe::" URLs with a stream that reads its bytes but cannot seek.
class PipeFactory : public TStreamFactory {
 public:
  class Pipe : public TStream {
   public:
    explicit Pipe(std::string bytes) : bytes_(std::move(bytes)) {}
    int32_t ReadSome(void* buf, int32_t count) override {
      // Gives at most what is left, then 0 at the end. SeekTo is not overridden, which is what
      // makes this stream unable to seek.
      size_t n = std::min(static_cast<size_t>(count), bytes_.size() - at_);
      std::memcpy(buf, bytes_.data() + at_, n);
      at_ += n;
      return static_cast<int32_t>(n);
    }
    void CloseIO() override { closed_ = true; }
    std::string bytes_;
    size_t at_ = 0;
    bool closed_ = false;
  };
  TRef<TStream> TryOpen(const TRef<TObject>&, const TString& protocol, const TString& path, int,
                        int) override {
    // Null declines the request, leaving URLs with other protocols to the other factories.
    if (protocol != u"pipe") return nullptr;
    // The text after "pipe::" is itself the stream's content. The last stream is kept so that the
    // test can look at closed_.
    last_ = MakeRef<Pipe>(StringToBytes(path));
    return last_;
  }
  TRef<Pipe> last_;
};
}  // namespace

TEST_F(FileSystem, FileStreamsFallBackToMemoryWhenTheyCannotSeek) {
  // Making the factory is enough to register it.
  auto factory = MakeRef<PipeFactory>();
  TRef<TStream> s = OpenFileForReading(Str("pipe::hello"));
  // The bytes were copied into a bank, which adds a length and seeking; the pipe itself has not
  // been closed.
  ASSERT_TRUE(s.Is<TBankStream>());
  EXPECT_EQ(s->Length(), 5);
  EXPECT_EQ(s->SeekTo(1), 1);
  EXPECT_EQ(s->ReadChars(4), u"ello");
  EXPECT_FALSE(factory->last_->closed_);
  CloseFileStream(s);

  Write("plain", "abc");
  TRef<TStream> file = OpenFileForReading(P("plain"));
  ASSERT_TRUE(file);
  // A file on disk can seek, so it is used directly without a copy in memory.
  EXPECT_FALSE(file.Is<TBankStream>());
  EXPECT_EQ(file->ReadChars(3), u"abc");
  CloseFileStream(file);
  TRef<TStream> out = OpenFileForWriting(P("written"));
  out->WriteChars(u"new");
  // Closing comes before Read, so that nothing written is still held in a buffer.
  CloseFileStream(out);
  EXPECT_EQ(Read("written"), "new");
  EXPECT_FALSE(OpenFileForReading(P("missing")));
}

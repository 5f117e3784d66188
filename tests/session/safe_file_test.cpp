// A failed write must lose nothing: the user's file, symlink or device stays
// as it was, and nothing but the program's own files is ever removed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "session/safe_file.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened reads as an empty string, the same as an empty file. On a FIFO the
// read goes on until the last writer closes its end.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and the next
// step of a test already sees the bytes.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Holds names only, one level deep. A set makes two listings comparable whatever order the folder
// gives its entries in.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// stat follows symlinks, so a link gives its target's mode. The result carries the file type bits
// too, hence the mask with 0777 at the callers; a missing file gives 0.
mode_t ModeOf(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Runs body in a child process and returns its exit status: resource limits
// and a changed user stay out of the test process.
int InChild(const std::function<int()>& body) {
  // The child must leave through _exit: a plain return would run the rest of the test program a
  // second time. Only the low 8 bits of body's result come back, and a gtest failure recorded in
  // the child is lost, so body has to report by number. A child killed by signal 9 gives 109.
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int raw = 0;
  waitpid(child, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 100 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
}

// Gives each test an empty folder of its own. The process id and the test name in the path keep
// test programs running side by side apart.
class SafeFileTest : public ::testing::Test {
protected:
  fs::path Dir;
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("implicurve-safe-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that was killed may have left a folder of the same name behind.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    fs::permissions(Dir, fs::perms::all); // reachable by another user too
  }
  void TearDown() override {
    fs::permissions(Dir, fs::perms::all);
    fs::remove_all(Dir);
  }
};

// Long enough to break the 100-byte limit used below, and unlike the old contents the tests lay
// out.
const std::string NewBytes(5000, 'n');

// Each row builds a folder, writes through Path and inspects the result; the loop adds the checks
// common to all rows.
TEST_F(SafeFileTest, WritesReplaceTheFinalTarget) {
  struct TCase {
    const char* Name;
    std::function<void(const fs::path&)> Make; // lays out the folder
    const char* Path;                          // relative to the folder
    std::function<void(const fs::path&)> Check;
  };
  const TCase cases[] = {
      {"new file", [](const fs::path&) {}, "out.png",
       [](const fs::path& d) {
         // The mask can only be read by setting it, so it is set to 0 and put back at once. With a
         // mask of 022 the new file must have mode 0666 & ~022 = 0644.
         const mode_t mask = umask(0);
         umask(mask);
         EXPECT_EQ(ModeOf(d / "out.png") & 0777, 0666 & ~mask);
       }},
      {"existing file keeps its mode",
       [](const fs::path& d) {
         WriteFile(d / "out.png", "old");
         // 0640 differs from the 0644 a new file gets under the common mask 022, so a replacement
         // that dropped the old mode would show.
         chmod((d / "out.png").c_str(), 0640);
       },
       "out.png", [](const fs::path& d) { EXPECT_EQ(ModeOf(d / "out.png") & 0777, 0640u); }},
      {"symlink stays a symlink",
       [](const fs::path& d) {
         fs::create_directory(d / "real");
         WriteFile(d / "real" / "picture.png", "old");
         // The link text is relative and is resolved from the link's own folder, not from the
         // working directory of the test.
         fs::create_symlink("real/picture.png", d / "link.png");
       },
       "link.png",
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.png"));
         EXPECT_EQ(ReadFile(d / "real" / "picture.png"), NewBytes);
       }},
      {"chain of symlinks",
       [](const fs::path& d) {
         WriteFile(d / "final.png", "old");
         fs::create_symlink("final.png", d / "middle.png");
         // One link is absolute and the other relative, so the chain needs both ways of resolving.
         // Following only the first hop would turn middle.png into a plain file.
         fs::create_symlink(d / "middle.png", d / "first.png");
       },
       "first.png",
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "first.png"));
         EXPECT_TRUE(fs::is_symlink(d / "middle.png"));
         EXPECT_EQ(ReadFile(d / "final.png"), NewBytes);
       }},
      {"dangling symlink creates its target", [](const fs::path& d) { fs::create_symlink("made.png", d / "link.png"); },
       "link.png",
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.png"));
         EXPECT_EQ(ReadFile(d / "made.png"), NewBytes);
       }},
      {"device written in place", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "null"); }, "null",
       [](const fs::path& d) {
         // A rename over the link would fail the first check, a rename over the device itself the
         // second.
         EXPECT_TRUE(fs::is_symlink(d / "null"));
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // remove_all deletes a symlink and not what it points to, so clearing the folder leaves
    // /dev/null alone.
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove_all(entry.path());
    c.Make(Dir);
    // Taken after Make, so the files a row lays out count as already there.
    const auto before = Listing(Dir);
    EXPECT_EQ(WriteFileSafely((Dir / c.Path).string(), NewBytes), "");
    // is_regular_file follows links, so linked files are compared as well; the device row is
    // skipped because /dev/null reads back empty.
    if (fs::is_regular_file(Dir / c.Path)) { EXPECT_EQ(ReadFile(Dir / c.Path), NewBytes); }
    auto after = Listing(Dir);
    // These two names may rightly appear, but only where they were absent before. For the dangling
    // link, before is {link.png} and after is {link.png, made.png}; dropping made.png makes them
    // equal, and any other extra name still fails.
    for (const char* made : {"made.png", "out.png"})
      if (!before.count(made)) after.erase(made);
    EXPECT_EQ(after, before) << "no temporary file left";
    c.Check(Dir);
  }
}

TEST_F(SafeFileTest, FifoIsWrittenInPlace) {
  const fs::path fifo = Dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing normally waits for a reader, so the reader needs a thread of its
  // own, started before the write.
  std::thread reader([&] { received = ReadFile(fifo); });
  EXPECT_EQ(WriteFileSafely(fifo.string(), NewBytes), "");
  // The reader ends when the writer closes the FIFO. Only after the join may received be read from
  // this thread.
  reader.join();
  EXPECT_EQ(received, NewBytes);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// Each failure keeps the old target byte for byte and leaves the folder as it
// was; the ones known before any byte is made fail at the opening.
TEST_F(SafeFileTest, FailuresLoseNothing) {
  struct TCase {
    const char* Name;
    const char* Path;
    bool OpensFirst;      // the failure shows before the bytes are made
    const char* Reason;   // part of the message
    bool Limited = false; // under a 100-byte file-size limit
  };
  // 1: refused at the opening; 2: the commit failed for the reason; 3 the
  // commit failed for another reason.
  const auto write = [](const std::string& path, bool limited, const char* reason) {
    TSafeFile file(path);
    if (!file.Ready()) return 1;
    if (limited) {
      // Crossing the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
      // the write fail with an error that Commit can report.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{100, 100};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // 0 is a success that no row expects, so it fails the comparison in the loop.
    if (file.Commit(NewBytes)) return 0;
    return file.Problem().find(reason) != std::string::npos ? 2 : 3;
  };
  const TCase cases[] = {
      {"/dev/full through a symlink", "full", false, "No space left on device"},
      {"file-size limit", "old.png", false, "too large", true},
      {"file-size limit through a symlink", "link.png", false, "too large", true},
      {"missing folder", "missing/out.png", true, "No such file or directory"},
      {"a folder", "sub", true, "folder"},
      {"symlink loop", "loop", true, "symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove_all(entry.path());
    // Every row gets the same folder with all the targets in it, so each failure is also checked
    // against the files it did not aim at.
    WriteFile(Dir / "old.png", "old bytes");
    chmod((Dir / "old.png").c_str(), 0640);
    fs::create_symlink("old.png", Dir / "link.png");
    fs::create_symlink("/dev/full", Dir / "full");
    fs::create_directory(Dir / "sub");
    fs::create_symlink("loop", Dir / "loop");
    const auto before = Listing(Dir);
    // The limit set in write cannot be raised again by an ordinary user, so it must die with the
    // child. A row such as "sub" expects 1, refused at the opening; "full" opens and expects 2,
    // failed at the commit.
    EXPECT_EQ(InChild([&] { return write((Dir / c.Path).string(), c.Limited, c.Reason); }), c.OpensFirst ? 1 : 2);
    EXPECT_EQ(Listing(Dir), before);
    EXPECT_EQ(ReadFile(Dir / "old.png"), "old bytes");
    EXPECT_EQ(ModeOf(Dir / "old.png") & 0777, 0640u);
    EXPECT_TRUE(fs::is_symlink(Dir / "link.png"));
    EXPECT_TRUE(fs::is_symlink(Dir / "full"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // The child hands back only a number, so the wording of an opening failure is checked here. No
    // limit is needed, because nothing is written.
    if (c.OpensFirst) {
      TSafeFile file((Dir / c.Path).string());
      EXPECT_NE(file.Problem().find(c.Reason), std::string::npos) << file.Problem();
    }
  }
}

TEST_F(SafeFileTest, MessagesNameThePathAndTheReason) {
  TSafeFile file("/dev/full");
  // /dev/full accepts being opened and refuses only the bytes, so the failure has to come from
  // Commit.
  ASSERT_TRUE(file.Ready());
  EXPECT_FALSE(file.Commit(NewBytes));
  EXPECT_EQ(file.Problem(), "cannot write '/dev/full': No space left on device");
}

// A folder the user may not write to is refused at the opening. The superuser
// may write anywhere, so the child drops to an ordinary user first.
TEST_F(SafeFileTest, ReadOnlyFolderRefusedBeforeTheWork) {
  const fs::path locked = Dir / "locked";
  fs::create_directory(locked);
  WriteFile(locked / "old.png", "old bytes");
  // Creating or renaming an entry needs write permission on the folder, which nobody is given
  // here.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The old file itself is writable by everyone, so its refusal can only come from the folder.
  fs::permissions(locked / "old.png", fs::perms::all);
  const int status = InChild([&] {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group. 9 marks a failed drop, apart from the 1 of a failed check.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 9;
    TSafeFile fresh((locked / "new.png").string());
    TSafeFile replaced((locked / "old.png").string());
    return !fresh.Ready() && !replaced.Ready() && fresh.Problem().find("Permission denied") != std::string::npos ? 0
                                                                                                                 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Listing(locked), std::set<std::string>{"old.png"});
  EXPECT_EQ(ReadFile(locked / "old.png"), "old bytes");
}

// Written is not yet replaced: the old target stays until Publish(), and a
// writer dropped before it leaves the folder as it was.
TEST_F(SafeFileTest, TargetReplacedOnlyWhenPublished) {
  WriteFile(Dir / "out.png", "old bytes");
  const auto before = Listing(Dir);
  {
    // The inner block ends the writer's life after Write and before Publish, so the listing after
    // it shows what the destructor leaves behind.
    TSafeFile file((Dir / "out.png").string());
    ASSERT_TRUE(file.Ready());
    EXPECT_EQ(Listing(Dir), before) << "the check creates nothing";
    ASSERT_TRUE(file.Write(NewBytes));
    EXPECT_EQ(ReadFile(Dir / "out.png"), "old bytes");
  }
  EXPECT_EQ(Listing(Dir), before);
  EXPECT_EQ(ReadFile(Dir / "out.png"), "old bytes");
  // A second writer on the same path takes both steps; the bytes written by the dropped one play
  // no part.
  TSafeFile file((Dir / "out.png").string());
  ASSERT_TRUE(file.Write(NewBytes));
  ASSERT_TRUE(file.Publish());
  EXPECT_EQ(ReadFile(Dir / "out.png"), NewBytes);
  EXPECT_EQ(Listing(Dir), before);
}

TEST_F(SafeFileTest, SameDestinationFollowsLinksAndSpellings) {
  WriteFile(Dir / "a.png", "a");
  WriteFile(Dir / "b.png", "b");
  fs::create_symlink("a.png", Dir / "link.png");
  // Points at a file that does not exist, so sameness has to be settled from the resolved path,
  // with no file to compare.
  fs::create_symlink("new.png", Dir / "dangling.png");
  // Has to be a real folder for the spelling "sub/../a.png" to resolve.
  fs::create_directory(Dir / "sub");
  const std::string d = Dir.string() + "/";
  const struct {
    std::string First, Second;
    bool Same;
  } cases[] = {
      {d + "a.png", d + "a.png", true},
      {d + "a.png", d + "link.png", true},
      {d + "a.png", d + "sub/../a.png", true},
      {d + "a.png", d + "b.png", false},
      {d + "new.png", d + "./new.png", true},
      {d + "new.png", d + "dangling.png", true},
      {d + "new.png", d + "sub/new.png", false},
      {d + "new.png", d + "a.png", false},
      {"-", "/dev/stdout", true},
      {"-", d + "a.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.First + " and " + c.Second);
    EXPECT_EQ(SameDestination(c.First, c.Second), c.Same);
    // The answer may not depend on the order of the two paths, so each pair is asked both ways.
    EXPECT_EQ(SameDestination(c.Second, c.First), c.Same);
  }
}

} // namespace

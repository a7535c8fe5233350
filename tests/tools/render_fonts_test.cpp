// curvix-render's small font set-up against the system's whole one (forced by naming the
// system's configuration file in FONTCONFIG_FILE): the same bytes of PNG, SVG and PDF for plots
// of every kind of text, size and font size, and the small set-up taken exactly where it must be.
// Which set-up ran is seen in fontconfig's own report of the configuration files it loads
// (FC_DEBUG=1024, on standard output).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace curvix {

namespace {

constexpr const char kSystemConfig[] = "/etc/fonts/fonts.conf";

struct Output {
  RunResult run;
  std::string bytes;
};

// Runs curvix-render with ARGS and OUT, with FONTCONFIG_FILE set to FONTS (or unset for "").
Output render(std::vector<std::string> args, const std::string& out, const char* fonts) {
  if (*fonts != '\0') {
    setenv("FONTCONFIG_FILE", fonts, 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
  setenv("FC_DEBUG", "1024", 1);
  args.push_back(out);
  Output result{runProgram(kRender, args), ""};
  unsetenv("FONTCONFIG_FILE");
  unsetenv("FC_DEBUG");
  result.bytes = run_program_detail::slurp(out);
  unlink(out.c_str());
  return result;
}

// A PDF names the second it was made in; that is blanked so that two runs can be compared.
std::string withoutCreationDate(std::string bytes) {
  const std::string key = "/CreationDate (";
  const std::size_t at = bytes.find(key);
  if (at != std::string::npos) {
    const std::size_t end = bytes.find(')', at);
    if (end != std::string::npos) bytes.erase(at + key.size(), end - at - key.size());
  }
  return bytes;
}

bool loadedSystemConfig(const Output& output) {
  return output.run.out.find(kSystemConfig) != std::string::npos;
}

class RenderFonts : public testing::Test {
 protected:
  void SetUp() override {
    if (kRender.empty()) GTEST_SKIP() << "curvix-render is not built (no Qt)";
    if (access(kSystemConfig, R_OK) != 0) GTEST_SKIP() << "no " << kSystemConfig;
    // Only where the small set-up is taken at all does comparing the two mean anything.
    const Output probe = render({}, out_ + ".png", "");
    ASSERT_EQ(probe.run.exitCode, 0) << probe.run.err;
    if (loadedSystemConfig(probe)) {
      GTEST_SKIP() << "this machine's fonts are not the ones the small set-up knows";
    }
  }

  const std::string out_ = "/tmp/curvix-render-fonts-" + std::to_string(getpid());
};

const std::string kAllPrintable = [] {
  std::string text;
  for (int c = 0x20; c < 0x7f; ++c) text += char(c);
  for (int c = 0xa0; c <= 0xff; ++c) text += char(c);
  return text;
}();

const std::vector<std::vector<std::string>> kPlots = {
    {},
    {"--mouse", "320,240"},
    {"--fdata", "nf=5", "--mouse", "100,400"},
    {"--fdata", "nf=5", "--fdata", "y2=x*x/10", "--fdata", "y3=1/x", "--gdata", "n=2000"},
    {"--gdata",
     "title=Stra\xdf"
     "e \xe9t\xe9 \xbd \xb5 \xd7 \xf7 \xff"
     " {[|]} ~ `'\"",
     "--gdata", "xlab=" + kAllPrintable.substr(0, 100), "--gdata", "ylab=\xc4\xd6\xdc"},
    {"--gdata", "title=" + kAllPrintable.substr(100, 107)},
    {"--gdata", "title=" + std::string(107, 'W'), "--gdata", "xlab=" + std::string(90, 'i')},
    {"--gdata", "title=   ", "--gdata", "xlab=", "--gdata", "ylab="},
    {"--fdata", "y1=sin(", "--mouse", "10,10"},
    {"--gdata", "tsize=40", "--gdata", "t1=1", "--gdata", "tt1=2"},
    {"--gdata", "tsize=200", "--size", "1200x900"},
    {"--gdata", "tsize=1", "--size", "100x80", "--mouse", "50,40"},
    {"--size", "1x1"},
    {"--size", "16x12", "--mouse", "3,3"},
    {"--size", "2400x1800", "--mouse", "1000,900"},
    {"--size", "4000x60"},
    {"--gdata", "x0=-1e300", "--gdata", "x1=1e300", "--gdata", "y0=-1e-300"},
};

TEST_F(RenderFonts, SameFilesAsTheSystemSetUp) {
  for (const char* extension : {".png", ".svg", ".pdf"}) {
    for (const std::vector<std::string>& args : kPlots) {
      std::string shown;
      for (const std::string& a : args) shown += a.substr(0, 40) + " ";
      SCOPED_TRACE(shown + extension);
      const Output small = render(args, out_ + extension, "");
      const Output system = render(args, out_ + extension, kSystemConfig);
      ASSERT_EQ(small.run.exitCode, 0) << small.run.err;
      ASSERT_EQ(system.run.exitCode, 0) << system.run.err;
      EXPECT_FALSE(loadedSystemConfig(small));
      EXPECT_TRUE(loadedSystemConfig(system));
      EXPECT_FALSE(small.bytes.empty());
      EXPECT_TRUE(withoutCreationDate(small.bytes) == withoutCreationDate(system.bytes));
    }
  }
}

// A character the two faces may lack takes the system's set-up, with its fall-back faces: the
// limits of printable Latin-1 on both sides, in any row that can reach the plot.
TEST_F(RenderFonts, OtherCharactersTakeTheSystemSetUp) {
  struct Case {
    std::string sheet, setting;
    bool small;
  };
  const std::vector<Case> cases = {
      {"--gdata", "title=\x20", true}, {"--gdata", "title=\x1f", false},
      {"--gdata", "title=\x7e", true}, {"--gdata", "title=\x7f", false},
      {"--gdata", "xlab=\xa0", true},  {"--gdata", "ylab=\x9f", false},
      {"--gdata", "xlab=\x80", false}, {"--gdata", "title=\xff", true},
      {"--fdata", "y1=x\t", false},    {"--fdata", "y5=\x81", false},
      {"--fdata", "a=\xe9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const Output output = render({c.sheet, c.setting}, out_ + ".png", "");
    ASSERT_EQ(output.run.exitCode, 0) << output.run.err;
    EXPECT_EQ(loadedSystemConfig(output), !c.small);
  }
  // Also in a row that holds a number, which only a sheet file can give such a value.
  const std::string sheets = out_ + ".curvix";
  {
    std::ofstream file(sheets, std::ios::binary);
    file << "# curvix sheets 1\n[gdata]\ntsize = \x01\n";
  }
  const Output output = render({"--sheets", sheets}, out_ + ".png", "");
  unlink(sheets.c_str());
  ASSERT_EQ(output.run.exitCode, 0) << output.run.err;
  EXPECT_TRUE(loadedSystemConfig(output));
}

// A user's choice of configuration or platform is kept.
TEST_F(RenderFonts, UsersChoiceTakesTheSystemSetUp) {
  for (const char* name : {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    SCOPED_TRACE(name);
    setenv(name, name == std::string("FONTCONFIG_PATH") ? "/etc/fonts" : "/", 1);
    const Output output = render({}, out_ + ".png", "");
    unsetenv(name);
    EXPECT_EQ(output.run.exitCode, 0) << output.run.err;
    EXPECT_TRUE(loadedSystemConfig(output));
  }
  setenv("QT_QPA_PLATFORM", "minimal:enable_fonts", 1);
  const Output minimal = render({}, out_ + ".png", "");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  EXPECT_EQ(minimal.run.exitCode, 0) << minimal.run.err;
  EXPECT_TRUE(loadedSystemConfig(minimal));
}

// Fonts or a configuration of the user's own take the system's set-up, which reads them.
TEST_F(RenderFonts, UsersFontsTakeTheSystemSetUp) {
  char name[] = "/tmp/curvix-render-home-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string home = name;
  const char* realHome = std::getenv("HOME");
  const std::string saved = realHome != nullptr ? realHome : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  struct Case {
    std::string folder;  // made in the home folder before the run; "" for none
    bool small;
  };
  for (const Case& c : std::vector<Case>{{"", true},
                                         {".fonts", false},
                                         {".local", true},
                                         {".local/share/fonts", false},
                                         {".config/fontconfig", false}}) {
    SCOPED_TRACE(c.folder);
    if (!c.folder.empty()) std::system(("mkdir -p '" + home + "/" + c.folder + "'").c_str());
    const Output output = render({}, out_ + ".png", "");
    EXPECT_EQ(output.run.exitCode, 0) << output.run.err;
    EXPECT_EQ(loadedSystemConfig(output), !c.small);
    std::system(("rm -rf '" + home + "'/.[a-z]*").c_str());
  }
  std::system(("rm -rf '" + home + "'").c_str());
  if (realHome != nullptr) setenv("HOME", saved.c_str(), 1);
}

}  // namespace

}  // namespace curvix

#include "tools/render_fonts.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

constexpr const char kConfDir[] = "/etc/fonts/conf.d";

// The rule files of Debian 12's fontconfig and font packages. Any other file in conf.d could
// change a face or a rendering setting, so then the system's configuration is read whole.
constexpr const char* kKnownRuleFiles[] = {
    "README",
    "10-hinting-slight.conf",
    "10-scale-bitmap-fonts.conf",
    "10-yes-antialias.conf",
    "11-lcdfilter-default.conf",
    "20-unhint-small-dejavu-lgc-sans-mono.conf",
    "20-unhint-small-dejavu-lgc-sans.conf",
    "20-unhint-small-dejavu-lgc-serif.conf",
    "20-unhint-small-dejavu-sans-mono.conf",
    "20-unhint-small-dejavu-sans.conf",
    "20-unhint-small-dejavu-serif.conf",
    "20-unhint-small-vera.conf",
    "30-metric-aliases.conf",
    "40-nonlatin.conf",
    "45-generic.conf",
    "45-latin.conf",
    "48-spacing.conf",
    "49-sansserif.conf",
    "50-user.conf",
    "51-local.conf",
    "57-dejavu-sans-mono.conf",
    "57-dejavu-sans.conf",
    "57-dejavu-serif.conf",
    "58-dejavu-lgc-sans-mono.conf",
    "58-dejavu-lgc-sans.conf",
    "58-dejavu-lgc-serif.conf",
    "60-generic.conf",
    "60-latin.conf",
    "61-urw-bookman.conf",
    "61-urw-c059.conf",
    "61-urw-d050000l.conf",
    "61-urw-fallback-backwards.conf",
    "61-urw-fallback-generics.conf",
    "61-urw-gothic.conf",
    "61-urw-nimbus-mono-ps.conf",
    "61-urw-nimbus-roman.conf",
    "61-urw-nimbus-sans.conf",
    "61-urw-p052.conf",
    "61-urw-standard-symbols-ps.conf",
    "61-urw-z003.conf",
    "65-fonts-persian.conf",
    "65-nonlatin.conf",
    "69-unifont.conf",
    "70-no-bitmaps.conf",
    "80-delicious.conf",
    "90-synthetic.conf",
};

// Of those, the ones that set how the two faces are drawn: hinting, antialiasing, the LCD filter,
// no hinting of the fixed face at small sizes, synthetic styles. They must all be there, and the
// small configuration reads them.
constexpr const char* kRenderingRuleFiles[] = {
    "10-hinting-slight.conf",    "10-yes-antialias.conf",
    "11-lcdfilter-default.conf", "20-unhint-small-dejavu-sans-mono.conf",
    "90-synthetic.conf",
};

// And the ones by which the system's configuration answers "Times New Roman" with Liberation
// Serif (the metric aliases) and "monospace" with DejaVu Sans Mono (the Latin families). They
// must be there too, but the small configuration only needs what they do for those two names,
// kFamilyRules, at a fraction of their cost of reading: the faces that are matched are checked.
constexpr const char* kFamilyRuleFiles[] = {"30-metric-aliases.conf", "60-latin.conf"};
constexpr const char kFamilyRules[] =
    "  <alias binding=\"same\"><family>Times New Roman</family>"
    "<accept><family>Liberation Serif</family></accept></alias>\n"
    "  <alias><family>monospace</family><prefer><family>DejaVu Sans "
    "Mono</family></prefer></alias>\n";

constexpr const char kFontsRoot[] = "/usr/share/fonts";

// Below kFontsRoot: the folders of each kind of font, and in them the folders that Debian's
// packages fonts-liberation2, fonts-dejavu-core, fonts-urw-base35 and xfonts-utils make; none
// holds a face that the names above would choose before ours. cMap and cmap hold poppler-data's
// character maps, no fonts.
constexpr const char* kFontKindFolders[] = {"X11", "opentype", "truetype", "type1"};
constexpr const char* kOtherFolders[] = {"cMap", "cmap"};
constexpr const char* kKnownFontFolders[] = {
    "X11/Type1",       "X11/encodings",        "X11/util",         "opentype/urw-base35",
    "truetype/dejavu", "truetype/liberation2", "type1/urw-base35",
};

// The faces the plot draws with, which the small configuration's folders must hold; the first
// answers "Times New Roman", the last "monospace".
constexpr const char kSerifFile[] =
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
constexpr const char kFixedFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kFaceFiles[] = {
    kSerifFile,
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
    kFixedFile,
};

constexpr const char kSmallConfigHead[] =
    "<?xml version=\"1.0\"?>\n"
    "<fontconfig>\n"
    "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
    "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
    "  <cachedir>/var/cache/fontconfig</cachedir>\n"
    "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
    // Of the folders' fonts, only the two families' are listed; Qt goes through every one.
    "  <selectfont>\n"
    "    <acceptfont><glob>*/LiberationSerif-*</glob><glob>*/DejaVuSansMono*</glob></acceptfont>\n"
    "    <rejectfont><glob>*</glob></rejectfont>\n"
    "  </selectfont>\n";

template <std::size_t N>
bool listed(const char* const (&table)[N], const std::string& name) {
  return std::find(std::begin(table), std::end(table), name) != std::end(table);
}

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Calls take(name) for every entry of the folder but "." and ".."; false when the folder cannot
// be read or take refuses an entry.
template <typename Take>
bool eachEntry(const std::string& folder, Take take) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool all = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!take(name)) {
      all = false;
      break;
    }
  }
  closedir(dir);
  return all;
}

// Every folder of fonts on the machine is a known one.
bool onlyKnownFontFolders() {
  return eachEntry(kFontsRoot, [](const std::string& kind) {
    if (listed(kOtherFolders, kind)) return true;
    return listed(kFontKindFolders, kind) &&
           eachEntry(std::string(kFontsRoot) + "/" + kind, [&](const std::string& name) {
             return listed(kKnownFontFolders, kind + "/" + name);
           });
  });
}

bool emptyOrMissing(const std::string& folder) {
  return !exists(folder) || eachEntry(folder, [](const std::string&) { return false; });
}

std::string environmentOr(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// No fonts or configuration of the machine's administrator or of the user, as fonts.conf,
// 50-user.conf and 51-local.conf would take them.
bool noLocalFontsOrConfiguration() {
  const std::string home = environmentOr("HOME", "");
  if (home.empty()) return false;
  const std::string config = environmentOr("XDG_CONFIG_HOME", home + "/.config");
  const std::string data = environmentOr("XDG_DATA_HOME", home + "/.local/share");
  for (const std::string& path :
       {std::string("/etc/fonts/local.conf"), config + "/fontconfig", home + "/.fonts.conf",
        home + "/.fonts.conf.d", home + "/.fonts", data + "/fonts"}) {
    if (exists(path)) return false;
  }
  return emptyOrMissing("/usr/local/share/fonts");
}

bool machineAsExpected() {
  for (const char* path : kFaceFiles) {
    if (!exists(path)) return false;
  }
  std::size_t needed = 0;
  const bool known = eachEntry(kConfDir, [&](const std::string& name) {
    needed += listed(kRenderingRuleFiles, name) + listed(kFamilyRuleFiles, name);
    return listed(kKnownRuleFiles, name);
  });
  return known && needed == std::size(kRenderingRuleFiles) + std::size(kFamilyRuleFiles) &&
         exists("/etc/fonts/fonts.conf") && onlyKnownFontFolders() && noLocalFontsOrConfiguration();
}

bool environmentLeavesFontsToUs() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && std::strcmp(platform, "offscreen") != 0) return false;
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    if (std::getenv(name) != nullptr) return false;
  }
  return true;
}

std::string smallConfiguration() {
  std::string text = std::string(kSmallConfigHead) + kFamilyRules;
  for (const char* name : kRenderingRuleFiles) {
    text += "  <include>" + std::string(kConfDir) + "/" + name + "</include>\n";
  }
  return text + "</fontconfig>\n";
}

// The file fontconfig picks in the configuration for a family name, as Qt asks for it.
std::string matchedFile(FcConfig* config, const char* family) {
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (pattern == nullptr) return file;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

bool printableLatin1(const char* text, int capacity) {
  for (int i = 0; i < capacity && text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
  }
  return true;
}

// Every character of the sheet's rows is printable Latin-1, which both faces have.
bool sheetInThePlotFaces(const ParamSheet& sheet) {
  for (int i = 0; i < sheet.rowCapacity && i < kMaxSheetRows; ++i) {
    const SheetRow& row = sheet.rows[i];
    if (!printableLatin1(row.name, kNameCapacity) || !printableLatin1(row.value, kValueCapacity) ||
        !printableLatin1(row.line, kLineCapacity)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool useSmallFontSetup(const ParamSheet& fdata, const ParamSheet& gdata) {
  if (!environmentLeavesFontsToUs() || !sheetInThePlotFaces(fdata) || !sheetInThePlotFaces(gdata) ||
      !machineAsExpected()) {
    return false;
  }
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return false;
  const std::string text = smallConfiguration();
  const bool made = FcConfigParseAndLoadFromMemory(
                        config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue) &&
                    FcConfigBuildFonts(config) &&
                    matchedFile(config, "Times New Roman") == kSerifFile &&
                    matchedFile(config, "monospace") == kFixedFile && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration keeps a reference of its own
  return made;
}

}  // namespace curvix

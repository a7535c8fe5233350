// The file formats a plot can be exported to, and how a file name tells its format: by its
// extension, whatever its case.
#pragma once

#include <string>

namespace curvix {

enum class ExportFormat { Png, Svg, Pdf };

// A picture may be drawn at up to this many times its size in pixels (and its dots per inch), as
// a screen of that device pixel ratio shows it; 8 makes a 640 x 480 plot 5120 x 3840, enough for
// print quality.
constexpr int kMaxExportScale = 8;

struct ExportFormatName {
  ExportFormat format;
  const char* name;  // also the extension, without its dot
};
constexpr ExportFormatName kExportFormats[] = {
    {ExportFormat::Png, "png"},
    {ExportFormat::Svg, "svg"},
    {ExportFormat::Pdf, "pdf"},
};

inline const char* exportFormatName(ExportFormat format) {
  for (const ExportFormatName& f : kExportFormats) {
    if (f.format == format) return f.name;
  }
  return "";
}

// "png", "svg" or "pdf" in any case (ASCII, whatever the locale); false for anything else.
inline bool exportFormatFromName(const std::string& text, ExportFormat& format) {
  for (const ExportFormatName& f : kExportFormats) {
    const std::string name = f.name;
    if (text.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      const char c = text[i];
      same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == name[i];
    }
    if (same) {
      format = f.format;
      return true;
    }
  }
  return false;
}

// The extension of the path's last component (after its last dot), "" when it has none.
inline std::string fileExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < start || dot + 1 == path.size()) return "";
  return path.substr(dot + 1);
}

inline bool exportFormatFromPath(const std::string& path, ExportFormat& format) {
  return exportFormatFromName(fileExtension(path), format);
}

// A name typed in the export dialog with the filter chosen there: a name ending in a format's
// extension is that format; any other name is the filter's format and gets its extension.
inline std::string exportPathFor(const std::string& typed, ExportFormat filter,
                                 ExportFormat& format) {
  if (exportFormatFromPath(typed, format)) return typed;
  format = filter;
  return typed + "." + exportFormatName(filter);
}

}  // namespace curvix

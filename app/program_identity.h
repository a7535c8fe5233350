// What a desktop knows the program by: the icon of its windows, built into the program as a Qt
// resource so that it shows also where the program is not installed, and the name of its
// desktop entry, by which a desktop matches the windows to the entry in its menus.
#pragma once

namespace curvix {

// The desktop entry's name without ".desktop", the id of the icon, metainfo and file type too.
constexpr const char kDesktopFileName[] = "org.curvix.Curvix";
// The icon within the program's resources.
constexpr const char kIconResource[] = ":/icons/org.curvix.Curvix.svg";

// Gives the application object, which must exist, the icon and the desktop entry's name.
void setProgramIdentity();

}  // namespace curvix

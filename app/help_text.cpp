/*
 * Holds the help wording and its caption as two constant strings; in the wording a tab parts a
 * group's name, or nothing on its further lines, from the text, and only the closing version line
 * has no tab.
 */
#include "app/shell.h"

namespace curvix {

// Fourteen lines in six groups: one empty line between the lines of a group, two between groups.
const char helpText[] =
    "fdata\t The functions and their (optional) parameters a b c d e.\n\n"
    "\t nf <= 5 is the the total number of graphs plotted.\n\n"
    "\t Use * for multiplication / for division ** for powers. |x| = fabs(x),\n\n"
    "\t sin(x), cos(x), tan(x), exp(x), sinh(x), cosh(x), tanh(x), atan(x), etc.\n\n"
    "\t To update revised data, press button [u] in data box."
    "\n\n\n"
    "gdata\t Sets the graph scale parameters.\n\n"
    "\t t1 and tt1 are number of large and small ticks on x; similarly, t2 and\n\n"
    "\t tt2 are those for y.  n is the number of points on each graph."
    "\n\n\n"
    "Plot\t Plots nf graphs.  By using the mouse we get function values.\n\n"
    "\t If nf = 1 we also get values of f'(x) and f\"(x)."
    "\n\n\n"
    "Windows\t One can open all three windows, size them, and move them about.\n\n"
    "\t The plots are started or refreshed by a mouse click over the plot window."
    "\n\n\n"
    "Guide\t The user's guide is share/doc/curvix/guide.md in /usr or the install prefix."
    "\n\n\n"
    "Curvix v(1.2)";

// A const array at namespace scope stays local to its file unless declared extern first, so other
// files can link to it only through such a declaration.
const char helpCaption[] = "Curvix ";

}  // namespace curvix

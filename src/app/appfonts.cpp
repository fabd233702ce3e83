/*
 * Loads the icon font from a fixed system path unless that family is already known. Then it gives
 * the application font its text, Gujarati and emoji families, in that order. Only the icon load
 * decides the result.
 */
#include "appfonts.h"

#include "applog.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace quorval {

namespace {
constexpr auto IconFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
}

bool AppFonts::install() {
  bool iconsLoaded = QFontDatabase::families().contains(icons());
  if (!iconsLoaded) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(IconFontFile));
    iconsLoaded = id >= 0;
    if (!iconsLoaded)
      qCWarning(lcApp, "the Material Icons font (%s) could not be loaded; icons show as words", IconFontFile);
  }
  QFont font = QGuiApplication::font();
  font.setFamilies({text(), gujarati(), emoji()});
  QGuiApplication::setFont(font);
  return iconsLoaded;
}

} // namespace quorval

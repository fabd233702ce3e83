/*
 * Exposes the shared colour codes to QML as one singleton whose properties are all constant. Each
 * property reads a static getter that turns a numeric code from colorcodes into a QColor through
 * QColor::fromRgba, which reads the code as 0xAARRGGBB, so transparency comes from the code
 * itself. C++ can call the same static getters without an instance, so both sides get identical
 * values. Adding a colour takes three matching pieces: the code in colorcodes, a Q_PROPERTY line
 * here and its static getter.
 */
#pragma once

#include "colorcodes.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// The fixed colour codes for QML (ColorCodes.answered, …): the same values the rules use.
class ColorCodes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor answered READ answered CONSTANT)
  Q_PROPERTY(QColor notAnswered READ notAnswered CONSTANT)
  Q_PROPERTY(QColor markedForReview READ markedForReview CONSTANT)
  Q_PROPERTY(QColor examAccent READ examAccent CONSTANT)
  Q_PROPERTY(QColor examHeader READ examHeader CONSTANT)
  Q_PROPERTY(QColor reviewHeader READ reviewHeader CONSTANT)
  Q_PROPERTY(QColor currentTileBorder READ currentTileBorder CONSTANT)
  Q_PROPERTY(QColor unvisitedBorder READ unvisitedBorder CONSTANT)
  Q_PROPERTY(QColor legendUnvisitedBorder READ legendUnvisitedBorder CONSTANT)
  Q_PROPERTY(QColor reviewButton READ reviewButton CONSTANT)
  Q_PROPERTY(QColor saveNextButton READ saveNextButton CONSTANT)
  Q_PROPERTY(QColor passageBorder READ passageBorder CONSTANT)
  Q_PROPERTY(QColor rightTint READ rightTint CONSTANT)
  Q_PROPERTY(QColor wrongTint READ wrongTint CONSTANT)
  Q_PROPERTY(QColor clockBox READ clockBox CONSTANT)
  Q_PROPERTY(QColor zoomScrim READ zoomScrim CONSTANT)
  Q_PROPERTY(QColor green READ green CONSTANT)
  Q_PROPERTY(QColor orange READ orange CONSTANT)
  Q_PROPERTY(QColor red READ red CONSTANT)
  Q_PROPERTY(QColor deepOrange READ deepOrange CONSTANT)
  Q_PROPERTY(QColor navy READ navy CONSTANT)
  Q_PROPERTY(QColor blue READ blue CONSTANT)
  Q_PROPERTY(QColor purple READ purple CONSTANT)
  Q_PROPERTY(QColor grey READ grey CONSTANT)
  Q_PROPERTY(QColor white READ white CONSTANT)
  Q_PROPERTY(QColor black READ black CONSTANT)
  Q_PROPERTY(QColor none READ none CONSTANT)
  Q_PROPERTY(QColor solvedTint READ solvedTint CONSTANT)
  Q_PROPERTY(QColor solvedBorder READ solvedBorder CONSTANT)
  Q_PROPERTY(QColor teal READ teal CONSTANT)
  Q_PROPERTY(QColor blueGrey READ blueGrey CONSTANT)
  Q_PROPERTY(QColor lightRed READ lightRed CONSTANT)
  Q_PROPERTY(QColor creditBlue READ creditBlue CONSTANT)
  Q_PROPERTY(QColor errorBar READ errorBar CONSTANT)
  Q_PROPERTY(QColor successBar READ successBar CONSTANT)
  Q_PROPERTY(QColor warningBar READ warningBar CONSTANT)
  Q_PROPERTY(QColor courseGradientMiddle READ courseGradientMiddle CONSTANT)
  Q_PROPERTY(QColor courseGradientEnd READ courseGradientEnd CONSTANT)
  Q_PROPERTY(QColor courseCardWatermark READ courseCardWatermark CONSTANT)
  Q_PROPERTY(QColor courseCardBadge READ courseCardBadge CONSTANT)
  Q_PROPERTY(QColor courseCardRule READ courseCardRule CONSTANT)
  Q_PROPERTY(QColor courseCardSubtext READ courseCardSubtext CONSTANT)
  Q_PROPERTY(QColor noticeIconTint READ noticeIconTint CONSTANT)
  Q_PROPERTY(QColor paperBadgeTint READ paperBadgeTint CONSTANT)

public:
  // Public default constructor so the QML engine can create the singleton itself; each engine may
  // make its own, and since the object holds no state every instance gives the same colours.
  explicit ColorCodes(QObject *parent = nullptr) : QObject(parent) {}

  // A getter builds a fresh QColor on each call, and because the properties are CONSTANT, QML
  // bindings that read them are never re-evaluated for a change.
  [[nodiscard]] static QColor answered() { return QColor::fromRgba(colorcodes::Answered); }
  [[nodiscard]] static QColor notAnswered() { return QColor::fromRgba(colorcodes::NotAnswered); }
  [[nodiscard]] static QColor markedForReview() { return QColor::fromRgba(colorcodes::MarkedForReview); }
  // The exam and review headers and the accent read their own codes, so changing one code leaves
  // the others as they are.
  [[nodiscard]] static QColor examAccent() { return QColor::fromRgba(colorcodes::ExamAccent); }
  [[nodiscard]] static QColor examHeader() { return QColor::fromRgba(colorcodes::ExamHeader); }
  [[nodiscard]] static QColor reviewHeader() { return QColor::fromRgba(colorcodes::ReviewHeader); }
  // The tile border codes are separate from the answer-state fills above, so a tile can show both
  // a fill and a border.
  [[nodiscard]] static QColor currentTileBorder() { return QColor::fromRgba(colorcodes::CurrentTileBorder); }
  [[nodiscard]] static QColor unvisitedBorder() { return QColor::fromRgba(colorcodes::UnvisitedBorder); }
  [[nodiscard]] static QColor legendUnvisitedBorder() { return QColor::fromRgba(colorcodes::LegendUnvisitedBorder); }
  // Button colours are plain codes too; QML decides the text colour on them.
  [[nodiscard]] static QColor reviewButton() { return QColor::fromRgba(colorcodes::ReviewButton); }
  [[nodiscard]] static QColor saveNextButton() { return QColor::fromRgba(colorcodes::SaveNextButton); }
  [[nodiscard]] static QColor passageBorder() { return QColor::fromRgba(colorcodes::PassageBorder); }
  // The right and wrong tints come straight from their codes, alpha included, so whether they let
  // the content show through depends only on those codes.
  [[nodiscard]] static QColor rightTint() { return QColor::fromRgba(colorcodes::RightTint); }
  [[nodiscard]] static QColor wrongTint() { return QColor::fromRgba(colorcodes::WrongTint); }
  [[nodiscard]] static QColor clockBox() { return QColor::fromRgba(colorcodes::ClockBox); }
  [[nodiscard]] static QColor zoomScrim() { return QColor::fromRgba(colorcodes::ZoomScrim); }
  // The named colours that follow are plain codes that screens pick from directly; they carry no
  // meaning beyond their code.
  [[nodiscard]] static QColor green() { return QColor::fromRgba(colorcodes::Green); }
  [[nodiscard]] static QColor orange() { return QColor::fromRgba(colorcodes::Orange); }
  [[nodiscard]] static QColor red() { return QColor::fromRgba(colorcodes::Red); }
  [[nodiscard]] static QColor deepOrange() { return QColor::fromRgba(colorcodes::DeepOrange); }
  [[nodiscard]] static QColor navy() { return QColor::fromRgba(colorcodes::Navy); }
  [[nodiscard]] static QColor blue() { return QColor::fromRgba(colorcodes::Blue); }
  [[nodiscard]] static QColor purple() { return QColor::fromRgba(colorcodes::Purple); }
  [[nodiscard]] static QColor grey() { return QColor::fromRgba(colorcodes::Grey); }
  [[nodiscard]] static QColor white() { return QColor::fromRgba(colorcodes::White); }
  [[nodiscard]] static QColor black() { return QColor::fromRgba(colorcodes::Black); }
  // none is an ordinary code like the rest: fromRgba always yields a valid QColor, so QML receives
  // a real colour whose alpha is whatever the code holds. Passed to MessageCenter.show it is
  // therefore not the missing background that selects the plain bar.
  [[nodiscard]] static QColor none() { return QColor::fromRgba(colorcodes::None); }
  // The solved tint and border read two separate codes, so they can differ in alpha.
  [[nodiscard]] static QColor solvedTint() { return QColor::fromRgba(colorcodes::SolvedTint); }
  [[nodiscard]] static QColor solvedBorder() { return QColor::fromRgba(colorcodes::SolvedBorder); }
  [[nodiscard]] static QColor teal() { return QColor::fromRgba(colorcodes::Teal); }
  [[nodiscard]] static QColor blueGrey() { return QColor::fromRgba(colorcodes::BlueGrey); }
  [[nodiscard]] static QColor lightRed() { return QColor::fromRgba(colorcodes::LightRed); }
  [[nodiscard]] static QColor creditBlue() { return QColor::fromRgba(colorcodes::CreditBlue); }
  // errorBar reads the same code as MessageCenter::errorColor, so error bars asked for from QML
  // and from C++ match. These bar colours are valid, so MessageCenter shows them with white text
  // rather than the toolkit's plain colours.
  [[nodiscard]] static QColor errorBar() { return QColor::fromRgba(colorcodes::ErrorBar); }
  [[nodiscard]] static QColor successBar() { return QColor::fromRgba(colorcodes::SuccessBar); }
  [[nodiscard]] static QColor warningBar() { return QColor::fromRgba(colorcodes::WarningBar); }
  // The course card colours read separate codes for the gradient, watermark, badge, rule and
  // subtext, so each can be adjusted alone.
  [[nodiscard]] static QColor courseGradientMiddle() { return QColor::fromRgba(colorcodes::CourseGradientMiddle); }
  [[nodiscard]] static QColor courseGradientEnd() { return QColor::fromRgba(colorcodes::CourseGradientEnd); }
  [[nodiscard]] static QColor courseCardWatermark() { return QColor::fromRgba(colorcodes::CourseCardWatermark); }
  [[nodiscard]] static QColor courseCardBadge() { return QColor::fromRgba(colorcodes::CourseCardBadge); }
  [[nodiscard]] static QColor courseCardRule() { return QColor::fromRgba(colorcodes::CourseCardRule); }
  [[nodiscard]] static QColor courseCardSubtext() { return QColor::fromRgba(colorcodes::CourseCardSubtext); }
  // Like every getter here, a new code needs its matching Q_PROPERTY line above before QML can
  // read it.
  [[nodiscard]] static QColor noticeIconTint() { return QColor::fromRgba(colorcodes::NoticeIconTint); }
  [[nodiscard]] static QColor paperBadgeTint() { return QColor::fromRgba(colorcodes::PaperBadgeTint); }
};

} // namespace quorval

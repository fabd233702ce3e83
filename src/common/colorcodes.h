#pragma once

#include <cstdint>

// Colours that carry a meaning of their own, the same in both themes: the test-centre colour
// code of the exam screen, the analysis bands, and the fixed accents of the pages. Rules and
// screens read them from here; QML reads them through the ColorCodes singleton. 32-bit ARGB.
namespace quorval::colorcodes {

// The test-centre colour code.
inline constexpr std::uint32_t Answered = 0xFF28A745;
inline constexpr std::uint32_t NotAnswered = 0xFFDC3545;
inline constexpr std::uint32_t MarkedForReview = 0xFF6F42C1;
inline constexpr std::uint32_t ExamAccent = 0xFF0D6EFD;
inline constexpr std::uint32_t ExamHeader = 0xFF152259;
inline constexpr std::uint32_t ReviewHeader = 0xFF6A1B9A;
inline constexpr std::uint32_t CurrentTileBorder = 0xFF2196F3;
inline constexpr std::uint32_t UnvisitedBorder = 0xFF9E9E9E;
inline constexpr std::uint32_t LegendUnvisitedBorder = 0xFFBDBDBD;
inline constexpr std::uint32_t ReviewButton = 0xFFFFC107;
inline constexpr std::uint32_t SaveNextButton = 0xFF198754;
inline constexpr std::uint32_t PassageBorder = 0xFFFFB74D; // border of the passage box
inline constexpr std::uint32_t RightTint = 0x1A4CAF50;     // the right option and an attempted banner: Green at 10 %
inline constexpr std::uint32_t WrongTint = 0x1AF44336;     // a wrong option and an unattempted banner: Red at 10 %
inline constexpr std::uint32_t ClockBox = 0x33FFFFFF;      // the clock box on the exam header: white at 20 %
inline constexpr std::uint32_t ZoomScrim = 0xE6000000;     // behind a zoomed image

// Analysis bands, right and wrong.
inline constexpr std::uint32_t Green = 0xFF4CAF50;
inline constexpr std::uint32_t Orange = 0xFFFF9800;
inline constexpr std::uint32_t Red = 0xFFF44336;
inline constexpr std::uint32_t DeepOrange = 0xFFEF6C00;

// Fixed accents of the pages.
inline constexpr std::uint32_t Navy = 0xFF1E3A8A;
inline constexpr std::uint32_t Blue = 0xFF2196F3;
inline constexpr std::uint32_t Purple = 0xFF9C27B0;
inline constexpr std::uint32_t Grey = 0xFF9E9E9E;
inline constexpr std::uint32_t White = 0xFFFFFFFF;
inline constexpr std::uint32_t Black = 0xFF000000;
inline constexpr std::uint32_t None = 0x00000000;

// The "Solved" button of a saved doubt.
inline constexpr std::uint32_t SolvedTint = 0xFFE8F5E9;
inline constexpr std::uint32_t SolvedBorder = 0xFF81C784;

// The Home page's course card: its diagonal gradient runs Navy, CourseGradientMiddle,
// CourseGradientEnd; a faint graduation cap (white at 10 %), the "CBT Mock Test" badge (white at
// 20 %), the thin line above the bottom row (white at 24 %) and the smaller lines (white at 85 %).
inline constexpr std::uint32_t CourseGradientMiddle = 0xFF2563EB;
inline constexpr std::uint32_t CourseGradientEnd = 0xFF3B82F6;
inline constexpr std::uint32_t CourseCardWatermark = 0x1AFFFFFF;
inline constexpr std::uint32_t CourseCardBadge = 0x33FFFFFF;
inline constexpr std::uint32_t CourseCardRule = 0x3DFFFFFF;
inline constexpr std::uint32_t CourseCardSubtext = 0xD9FFFFFF;
// The circle behind the notice card's megaphone (Blue at 12 %) and the round badge of a paper
// card (Green at 12 %).
inline constexpr std::uint32_t NoticeIconTint = 0x1F2196F3;
inline constexpr std::uint32_t PaperBadgeTint = 0x1F4CAF50;
// Icons of the About page's link tiles, and its founder's credit line.
inline constexpr std::uint32_t Teal = 0xFF009688;
inline constexpr std::uint32_t BlueGrey = 0xFF607D8B;
inline constexpr std::uint32_t LightRed = 0xFFFF5252;
inline constexpr std::uint32_t CreditBlue = 0xFF3B82F6;

// Message bars.
inline constexpr std::uint32_t ErrorBar = Red;
inline constexpr std::uint32_t SuccessBar = Green;
inline constexpr std::uint32_t WarningBar = Orange;

} // namespace quorval::colorcodes

// Pictures of the Home page, the notice board and the paper catalogue, with the demo user, the
// demo settings and the demo papers. Included by main.cpp after Shot is defined.

const Shot CatalogueShots[] = {
    {"DashboardScreen", "", Needs::SignedIn, "MainScreen {}"},
    {"DashboardScreen", "no-settings", Needs::SignedOut, "MainScreen {}"},
    // The notice of the demo settings, as the Home page's notice card hands it over.
    {"TelegramNoticeBoard", "", Needs::SignedIn,
     "TelegramNoticeBoard { id: board; noticeText: home.noticeBoardText; DashboardScreenState { id: home } }"},
    {"TelegramNoticeBoard", "empty", Needs::SignedIn, "TelegramNoticeBoard { noticeText: '' }"},
    {"CourseDetailScreen", "", Needs::SignedIn, "CourseDetailScreen {}"},
};

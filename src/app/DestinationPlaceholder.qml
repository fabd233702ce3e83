import QtQuick
import QtQuick.Controls
import Quorval

// Stands in for a destination page that is not part of the application yet: its title only.
Page {
    id: page

    objectName: "DestinationPlaceholder"
    header: TitleBar {
        title: page.title
    }
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }
}

import QtQuick
import Quorval

// An icon of the Material Icons font, named by meaning ("home", "star", "schedule", …).
Text {
    id: icon

    property string name
    property real size: 24

    text: icon.name
    textFormat: Text.PlainText
    font.family: AppFonts.icons
    font.pixelSize: icon.size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}

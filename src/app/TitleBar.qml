import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// A page's title bar: the title at the left on the current theme's card colour, and the page's
// own buttons, if any, at the right.
ToolBar {
    id: bar

    default property alias actions: actionRow.data
    property string title
    property color backgroundColor: ThemeNotifier.card
    property color foregroundColor: ThemeNotifier.heading
    // No rule under the bar, for a page whose header continues the bar's colour.
    property bool flat: false

    implicitHeight: 56
    background: Rectangle {
        color: bar.backgroundColor

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: ThemeNotifier.divider
            visible: !bar.flat
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12

        Label {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            text: bar.title
            elide: Text.ElideRight
            font.pixelSize: 20
            font.bold: true
            color: bar.foregroundColor
        }

        Row {
            id: actionRow

            objectName: "titleBarActions"
            spacing: 4
        }
    }
}

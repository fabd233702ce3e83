import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// One link tile of the About page: its icon on a tint of its colour, the title, the subtitle
// when there is one, and a chevron. A tap anywhere on it sends activated.
Item {
    id: tile

    property string title
    property string subtitle
    property string icon
    property color colour

    signal activated

    implicitHeight: Math.max(64, row.implicitHeight + 24)

    Rectangle {
        anchors.fill: parent
        color: area.containsMouse ? ThemeNotifier.hoverTint : ColorCodes.none
    }

    RowLayout {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 16

        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: tile.colour
                opacity: 0.1
            }

            MaterialIcon {
                objectName: "tileIcon"
                anchors.centerIn: parent
                name: tile.icon
                size: 22
                color: tile.colour
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.bold: true
            }

            Label {
                objectName: "tileSubtitle"
                Layout.fillWidth: true
                visible: tile.subtitle.length > 0
                text: tile.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: ThemeNotifier.mutedText
            }
        }

        MaterialIcon {
            name: "chevron_right"
            color: ColorCodes.grey
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
    }
}

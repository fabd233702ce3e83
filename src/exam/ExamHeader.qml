import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// The exam screen's header bar: the title, share, the clock, pause and exit; navy in an attempt,
// purple in review mode. On a narrow window it also opens the palette drawer.
Rectangle {
    id: header

    required property CbtSimulatorScreenState screenState
    property bool showPaletteButton: false

    signal shareRequested
    signal exitRequested
    signal paletteRequested

    objectName: "examHeader"
    implicitHeight: 56
    color: header.screenState.reviewMode ? ColorCodes.reviewHeader : ColorCodes.examHeader

    component HeaderButton: AbstractButton {
        id: button

        property string iconName
        property real iconSize: 20
        property color fill: ColorCodes.none

        implicitWidth: 36
        implicitHeight: 32
        hoverEnabled: true
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        background: Rectangle {
            radius: 4
            color: button.fill
            opacity: button.down ? 0.8 : 1
        }

        contentItem: MaterialIcon {
            name: button.iconName
            size: button.iconSize
            color: ColorCodes.white
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 0

        Label {
            objectName: "examTitle"
            Layout.fillWidth: true
            text: header.screenState.examName
            color: ColorCodes.white
            font.pixelSize: 16
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        HeaderButton {
            objectName: "paletteButton"
            visible: header.showPaletteButton
            iconName: "apps"
            onClicked: header.paletteRequested()
        }

        HeaderButton {
            objectName: "shareButton"
            visible: !header.screenState.reviewMode
            iconName: "share"
            onClicked: header.shareRequested()
        }

        Rectangle {
            Layout.leftMargin: 4
            implicitWidth: clock.implicitWidth + 16
            implicitHeight: 30
            radius: 4
            color: ColorCodes.clockBox

            Label {
                id: clock

                objectName: "clockText"
                anchors.centerIn: parent
                text: header.screenState.clockText
                color: ColorCodes.white
                font.pixelSize: 15
                font.bold: true
                font.letterSpacing: 1
            }
        }

        HeaderButton {
            objectName: "pauseButton"
            Layout.leftMargin: 8
            visible: !header.screenState.reviewMode
            fill: ColorCodes.orange
            iconName: header.screenState.paused ? "play_arrow" : "pause"
            onClicked: header.screenState.togglePause()
        }

        HeaderButton {
            objectName: "exitButton"
            Layout.leftMargin: 6
            fill: ColorCodes.notAnswered
            iconName: header.screenState.reviewMode ? "close" : "power_settings_new"
            onClicked: header.exitRequested()
        }
    }
}

import QtQuick
import QtQuick.Controls
import Quorval

// The window's message bar along the bottom edge. It shows what MessageCenter is asked for; a new
// message takes the place of the one shown.
Rectangle {
    id: bar

    property string text
    property color requestedColor: ColorCodes.none
    property bool plain: true
    property bool active: false

    function show(text, background, plain, durationMs) {
        bar.text = text;
        bar.requestedColor = background;
        bar.plain = plain;
        bar.active = true;
        hideTimer.interval = durationMs;
        hideTimer.restart();
    }

    function dismiss() {
        hideTimer.stop();
        bar.active = false;
    }

    objectName: "messageBar"
    implicitHeight: Math.max(48, label.implicitHeight + 28)
    color: bar.plain ? ThemeNotifier.plainBar : bar.requestedColor
    opacity: bar.active ? 1 : 0
    visible: opacity > 0
    z: 1000

    Behavior on opacity {
        NumberAnimation {
            duration: 150
        }
    }

    Label {
        id: label

        objectName: "messageBarText"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        verticalAlignment: Text.AlignVCenter
        text: bar.text
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: bar.plain ? ThemeNotifier.onPlainBar : ColorCodes.white
    }

    MouseArea {
        anchors.fill: parent
        enabled: bar.active
        onClicked: bar.dismiss()
    }

    Timer {
        id: hideTimer

        onTriggered: bar.active = false
    }

    Connections {
        target: MessageCenter

        function onMessageRequested(text, background, plain, durationMs) {
            bar.show(text, background, plain, durationMs);
        }
    }

    Component.onCompleted: MessageCenter.attachBar()
    Component.onDestruction: MessageCenter.detachBar()
}

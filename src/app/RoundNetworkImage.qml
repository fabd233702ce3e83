import QtQuick
import Quorval

// A round picture from an address. While it is missing, loading or broken, a disc in
// fallbackColor stands in, with fallbackIcon once it is clear that no picture comes.
Item {
    id: root

    property url source
    property real radius: 24
    property string fallbackIcon: "school"
    property color fallbackColor: ThemeNotifier.primary
    readonly property int status: picture.status

    implicitWidth: root.radius * 2
    implicitHeight: root.radius * 2

    Rectangle {
        objectName: "fallback"
        anchors.fill: parent
        radius: width / 2
        color: root.fallbackColor
        visible: picture.status !== RoundImage.Ready

        MaterialIcon {
            anchors.centerIn: parent
            name: root.fallbackIcon
            size: root.radius
            color: ColorCodes.white
            visible: picture.status === RoundImage.Error || picture.status === RoundImage.Null
        }
    }

    RoundImage {
        id: picture

        anchors.fill: parent
        source: root.source
    }
}

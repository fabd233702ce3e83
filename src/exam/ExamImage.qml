import QtQuick
import Quorval

// A picture of a question (from a web or inline data address), loaded without holding up a
// frame, scaled to fit and aligned left. A tap asks for the zoom view; a failed load shows a
// small broken-image mark.
Item {
    id: box

    property string source
    // 0: as high as the fitted picture; otherwise this high.
    property real fixedHeight: 0
    readonly property bool failed: picture.status === Image.Error

    signal tapped(string url)

    implicitWidth: box.fixedHeight > 0 ? box.fixedHeight : Math.max(picture.implicitWidth, 24)
    implicitHeight: {
        if (box.fixedHeight > 0)
            return box.fixedHeight;
        if (box.failed || picture.implicitWidth <= 0)
            return 32;
        return Math.min(picture.implicitWidth, box.width) * picture.implicitHeight / picture.implicitWidth;
    }

    Image {
        id: picture

        objectName: "examPicture"
        anchors.fill: parent
        source: box.source
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        verticalAlignment: Image.AlignTop
        smooth: true
        mipmap: true
    }

    MaterialIcon {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: box.failed
        name: "broken_image"
        size: 24
        color: ColorCodes.grey
    }

    MouseArea {
        objectName: "imageTapArea"
        x: 0
        y: 0
        height: parent.height
        width: box.failed ? 24 : Math.min(parent.width, picture.paintedWidth > 0 ? picture.paintedWidth : parent.width)
        cursorShape: Qt.PointingHandCursor
        onClicked: box.tapped(box.source)
    }
}

import QtQuick
import QtQuick.Controls
import Quorval

// A picture over the whole window: drag it, zoom it from fitted (1x) to 4x with the wheel or a
// pinch; the cross at the top right closes it. The exam goes on underneath.
Popup {
    id: zoom

    property string url

    function show(address) {
        zoom.url = address;
        content.scale = 1;
        content.x = 0;
        content.y = 0;
        zoom.open();
    }

    function zoomBy(factor) {
        content.scale = Math.max(1, Math.min(4, content.scale * factor));
        if (content.scale === 1) {
            content.x = 0;
            content.y = 0;
        }
    }

    objectName: "zoomView"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: zoom.parent ? zoom.parent.width : 0
    height: zoom.parent ? zoom.parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Item {}

    Overlay.modal: Rectangle {
        color: ColorCodes.zoomScrim
    }

    Item {
        anchors.fill: parent
        clip: true

        Item {
            id: content

            objectName: "zoomContent"
            width: parent.width
            height: parent.height

            Image {
                objectName: "zoomImage"
                anchors.fill: parent
                anchors.margins: 24
                source: zoom.url
                asynchronous: true
                fillMode: Image.PreserveAspectFit
            }

            DragHandler {
                id: drag
            }

            PinchHandler {
                minimumScale: 1
                maximumScale: 4
                minimumRotation: 0
                maximumRotation: 0
            }
        }

        WheelHandler {
            objectName: "zoomWheel"
            onWheel: event => zoom.zoomBy(event.angleDelta.y > 0 ? 1.25 : 0.8)
        }

        AbstractButton {
            id: closeButton

            objectName: "zoomClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 20
            anchors.rightMargin: 20
            implicitWidth: 44
            implicitHeight: 44
            onClicked: zoom.close()

            contentItem: MaterialIcon {
                name: "close"
                size: 30
                color: ColorCodes.white
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The yardstick of quorval-bench: an application window of Quorval's size with one Material button.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Bare"

    Button {
        anchors.centerIn: parent
        text: "Button"
    }
}

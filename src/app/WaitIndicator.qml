pragma ComponentBehavior: Bound

import QtQuick
import Quorval

// A progress indicator for long waits (the browser sign-in): eight dots around a circle, one
// step a few times a second. A continuous spinner redraws the whole window every frame, which
// costs a core and more with software rendering; this one redraws a handful of times a second.
Item {
    id: indicator

    property bool running: true
    property color color: ThemeNotifier.primary
    property int step: 0

    implicitWidth: 40
    implicitHeight: 40

    Timer {
        interval: 200
        repeat: true
        running: indicator.running && indicator.visible
        onTriggered: indicator.step = (indicator.step + 1) % 8
    }

    Repeater {
        model: 8

        Rectangle {
            id: dot

            required property int index
            readonly property real angle: dot.index * Math.PI / 4 - Math.PI / 2
            readonly property int behind: (indicator.step - dot.index + 8) % 8

            width: 7
            height: 7
            radius: 3.5
            x: indicator.width / 2 + Math.cos(dot.angle) * (indicator.width / 2 - 5) - dot.width / 2
            y: indicator.height / 2 + Math.sin(dot.angle) * (indicator.height / 2 - 5) - dot.height / 2
            color: indicator.color
            opacity: dot.behind === 0 ? 1 : Math.max(0.15, 0.75 - dot.behind * 0.15)
        }
    }
}

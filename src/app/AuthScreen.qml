import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The sign-in screen: one centred card with the logo, the title and Google sign-in. When a
// session arrives it puts MainScreen in its own place.
Page {
    id: screen

    property AuthScreenState screenState: AuthScreenState {}

    objectName: "AuthScreen"
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    Connections {
        target: screen.screenState

        function onSessionArrived() {
            // By its own file, so the shell's QML context belongs to the stack, not to this
            // page, and lives on after this page is destroyed.
            if (screen.StackView.view)
                screen.StackView.view.replace(screen, Qt.resolvedUrl("MainScreen.qml"));
            const window = screen.Window.window;
            if (window) {
                window.raise();
                window.requestActivate();
            }
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        // A soft shadow under the card.
        Rectangle {
            x: card.x - 1
            y: card.y + 3
            width: card.width + 2
            height: card.height + 2
            radius: card.radius + 1
            color: ThemeNotifier.cardShadow
        }

        Rectangle {
            id: card

            objectName: "authCard"
            width: Math.min(500, scroller.width - 48)
            height: content.implicitHeight + 80
            x: (scroller.contentWidth - width) / 2
            y: (scroller.contentHeight - height) / 2
            radius: 20
            color: ThemeNotifier.card
            border.width: 1
            border.color: ThemeNotifier.cardBorder

            ColumnLayout {
                id: content

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 40
                spacing: 0

                RoundNetworkImage {
                    objectName: "authLogo"
                    Layout.alignment: Qt.AlignHCenter
                    radius: 50
                    source: AppLinks.logo
                }

                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    text: "Quorval PC Edition"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 26
                    font.weight: Font.Black
                    color: ThemeNotifier.heading
                }

                Item {
                    Layout.fillWidth: true
                    Layout.topMargin: 36
                    Layout.preferredHeight: 55

                    WaitIndicator {
                        objectName: "signInProgress"
                        anchors.centerIn: parent
                        visible: screen.screenState.signingIn
                        running: screen.screenState.signingIn
                    }

                    Button {
                        id: signInButton

                        objectName: "signInButton"
                        anchors.fill: parent
                        visible: !screen.screenState.signingIn
                        topInset: 0
                        bottomInset: 0
                        leftInset: 0
                        rightInset: 0
                        spacing: 12
                        text: "Sign In with Google"
                        font.pixelSize: 16
                        font.bold: true
                        font.capitalization: Font.MixedCase
                        icon.source: AppLinks.googleMark
                        icon.width: 24
                        icon.height: 24
                        icon.color: ColorCodes.none
                        Material.foreground: ThemeNotifier.onInvertedSurface
                        onClicked: screen.screenState.googleSignIn()

                        background: Rectangle {
                            radius: 12
                            color: signInButton.down ? ThemeNotifier.invertedSurfaceDown : ThemeNotifier.invertedSurface
                            opacity: signInButton.hovered && !signInButton.down ? 0.92 : 1
                        }
                    }
                }

                Row {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 24
                    spacing: 6

                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "laptop"
                        size: 16
                        color: ColorCodes.blue
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Optimized for Desktop"
                        font.pixelSize: 12
                        font.bold: true
                        color: ColorCodes.blue
                    }
                }
            }
        }
    }
}

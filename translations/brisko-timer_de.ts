<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AlarmNotice</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>AlarmSound</name>
    <message>
        <source>Sound file</source>
        <translation>Sounddatei</translation>
    </message>
    <message>
        <source>ErrorCode: </source>
        <translation>Fehlercode: </translation>
    </message>
    <message>
        <source>Select MP3</source>
        <translation>MP3 wählen</translation>
    </message>
    <message>
        <source>Multimedia-Dateien (*.mp3, *.wav, *.midi, *.avi)|*.mp3, *.wav, *.midi, *.avi)</source>
        <translation>Multimedia-Dateien (*.mp3, *.wav, *.midi, *.avi)|*.mp3, *.wav, *.midi, *.avi)</translation>
    </message>
</context>
<context>
    <name>ButtonPanel</name>
    <message>
        <source>Reduce countdown time one minute</source>
        <translation>Countdown um eine Minute verkürzen</translation>
    </message>
    <message>
        <source>Reduce countdown time five minutes</source>
        <translation>Countdown um fünf Minuten verkürzen</translation>
    </message>
    <message>
        <source>Add one minute to countdown time</source>
        <translation>Countdown um eine Minute verlängern</translation>
    </message>
    <message>
        <source>Add five minutes to countdown time</source>
        <translation>Countdown um fünf Minuten verlängern</translation>
    </message>
    <message>
        <source>Choose a MP3 track</source>
        <translation>MP3-Datei wählen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Select Target Time</source>
        <translation>Uhrzeit wählen</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>SkinEdit</name>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
</context>
<context>
    <name>TargetTimePicker</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Target time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>This time can not be set! Please choode a point of time that<byte value="xd"/>
lays at least one minute, but not over 16 hours in the future!</source>
        <translation>Diese Uhrzeit lässt sich nicht einstellen! Bitte wählen Sie einen Zeitpunkt,<byte value="xd"/>
der mindestens eine Minute und höchstens 16 Stunden in der Zukunft liegt!</translation>
    </message>
</context>
<context>
    <name>TimeEntry</name>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Time separator</source>
        <translation>Trennzeichen</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Select Time:</source>
        <translation>Zeit wählen:</translation>
    </message>
    <message>
        <source>Enter Minutes:</source>
        <translation>Minuten:</translation>
    </message>
    <message>
        <source>Enter Seconds:</source>
        <translation>Sekunden:</translation>
    </message>
</context>
<context>
    <name>TimerWindow</name>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Remind me later!</source>
        <translation>Später erinnern!</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Visit &amp;Vantiro</source>
        <translation>&amp;Vantiro besuchen</translation>
    </message>
    <message>
        <source>&amp;Set Time</source>
        <translation>&amp;Zeit einstellen</translation>
    </message>
    <message>
        <source>&amp;Target Time</source>
        <translation>&amp;Uhrzeit wählen</translation>
    </message>
    <message>
        <source>Play MP3</source>
        <translation>MP3 abspielen</translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation>&amp;Minimieren</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>info::InfoWindow</name>
    <message>
        <source>English</source>
        <extracomment>The language name showInfo takes. &quot;Deutsch&quot; selects the German texts and web addresses; any other name the English addresses and the texts as translated.</extracomment>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>More information here:</source>
        <translation>Mehr Informationen hier:</translation>
    </message>
    <message>
        <source>    the Tunetick or choose the Eject button (1)</source>
        <translation>    auf den Tunetick oder betätigen Sie den</translation>
    </message>
    <message>
        <source>    to select which music should play at the end</source>
        <translation>    &quot;Eject-Knopf&quot; (1) und wählen Sie eine</translation>
    </message>
    <message>
        <source>    of the countdown!</source>
        <translation>    MP3-Datei aus!</translation>
    </message>
    <message>
        <source>1. Move a MP3 music file per Drag&amp;Drop on</source>
        <translation>1. Ziehen Sie per Drag &amp; Drop eine MP3-Datei</translation>
    </message>
    <message>
        <source>2. To adjust the time that runs down use the</source>
        <translation>2. Um die Zeit einzustellen, benutzen Sie die</translation>
    </message>
    <message>
        <source>    +5,+1,-5,-1 buttons (2) or enter the</source>
        <translation>    +5,+1,-5,-1 Knöpfe (2) oder tippen Sie die</translation>
    </message>
    <message>
        <source>    minutes and seconds directly in the time</source>
        <translation>    gewünschten Minuten und Sekunden direkt</translation>
    </message>
    <message>
        <source>    area (3) or click on this button (4) to choose </source>
        <translation>    ins Zeit-Feld (3) ein, oder wechseln Sie</translation>
    </message>
    <message>
        <source>    the excact point of time at when the </source>
        <translation>    über diesen Knopf (4) in die Zeiteinstellung</translation>
    </message>
    <message>
        <source>    countdown should end!</source>
        <translation>    um die exakte Uhrzeit auszuwählen!</translation>
    </message>
    <message>
        <source>3. The Timer will countdown until it reaches</source>
        <translation>3. Sobald die Zeit abgelaufen ist, wird die</translation>
    </message>
    <message>
        <source>    zero. Then the music will play. That&apos;s all!</source>
        <translation>    Musik abgespielt. Das ist alles!</translation>
    </message>
    <message>
        <source>MP3-BriskoTimer is an official Plugin of the popular</source>
        <translation>Der MP3-BriskoTimer ist ein offizielles Plugin des</translation>
    </message>
    <message>
        <source>Vantiro Organizers. Please visit</source>
        <translation>Vantiro Organizers. Besuchen Sie</translation>
    </message>
    <message>
        <source>and test it for free!</source>
        <translation>und testen Sie kostenlos das</translation>
    </message>
    <message>
        <source>Vantiro is a helpful, fast-access systems tray</source>
        <translation>geniale und preisgekrönte Tool zum Verwalten von</translation>
    </message>
    <message>
        <source>tool for making and storing quick notes.</source>
        <translation>Notizen, Terminen und Adressen.</translation>
    </message>
    <message>
        <source>Visit %1</source>
        <translation>%1 besuchen</translation>
    </message>
</context>
<context>
    <name>platform::GstMediaPlayer</name>
    <message>
        <source>The sound cannot be played.</source>
        <translation>Der Ton lässt sich nicht abspielen.</translation>
    </message>
    <message>
        <source>GStreamer cannot be started: %1</source>
        <translation>GStreamer lässt sich nicht starten: %1</translation>
    </message>
    <message>
        <source>No sound file is chosen.</source>
        <translation>Es ist keine Sounddatei gewählt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file.</source>
        <translation>„%1“ ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>The audio output &quot;%1&quot; cannot be made: %2</source>
        <translation>Die Tonausgabe „%1“ lässt sich nicht einrichten: %2</translation>
    </message>
    <message>
        <source>GStreamer&apos;s playbin element is missing.</source>
        <translation>Das playbin-Element von GStreamer fehlt.</translation>
    </message>
    <message>
        <source>The sound file cannot be opened.</source>
        <translation>Die Sounddatei lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The sound file took too long to open.</source>
        <translation>Das Öffnen der Sounddatei hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>The sound output cannot be opened.</source>
        <translation>Die Tonausgabe lässt sich nicht öffnen.</translation>
    </message>
</context>
<context>
    <name>platform::ProcessMediaPlayer</name>
    <message>
        <source>The sound process does not answer.</source>
        <translation>Der Tonprozess antwortet nicht.</translation>
    </message>
    <message>
        <source>The sound process ended unexpectedly.</source>
        <translation>Der Tonprozess wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source>The sound process ended without an answer.</source>
        <translation>Der Tonprozess wurde ohne Antwort beendet.</translation>
    </message>
    <message>
        <source>The sound process cannot be started: %1</source>
        <translation>Der Tonprozess lässt sich nicht starten: %1</translation>
    </message>
    <message>
        <source>The sound file cannot be opened.</source>
        <translation>Die Sounddatei lässt sich nicht öffnen.</translation>
    </message>
</context>
</TS>

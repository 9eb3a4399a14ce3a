<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TBatchSummary</name>
    <message numerus="yes">
        <source>%n renamed</source>
        <translation>
            <numerusform>%n umbenannt</numerusform>
            <numerusform>%n umbenannt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copied</source>
        <translation>
            <numerusform>%n kopiert</numerusform>
            <numerusform>%n kopiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged</source>
        <translation>
            <numerusform>%n unverändert</numerusform>
            <numerusform>%n unverändert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n übersprungen</numerusform>
            <numerusform>%n übersprungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) moved</source>
        <translation>
            <numerusform>%n Begleitdatei verschoben</numerusform>
            <numerusform>%n Begleitdateien verschoben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) copied</source>
        <translation>
            <numerusform>%n Begleitdatei kopiert</numerusform>
            <numerusform>%n Begleitdateien kopiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) unchanged</source>
        <translation>
            <numerusform>%n Begleitdatei unverändert</numerusform>
            <numerusform>%n Begleitdateien unverändert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) skipped</source>
        <translation>
            <numerusform>%n Begleitdatei übersprungen</numerusform>
            <numerusform>%n Begleitdateien übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) failed</source>
        <translation>
            <numerusform>%n Begleitdatei fehlgeschlagen</numerusform>
            <numerusform>%n Begleitdateien fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Not undone</source>
        <translation>Nicht rückgängig gemacht</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>Undone: %1, %2</source>
        <translation>Rückgängig gemacht: %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n step(s) undone</source>
        <translation>
            <numerusform>%n Schritt rückgängig gemacht</numerusform>
            <numerusform>%n Schritte rückgängig gemacht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not undone</source>
        <translation>
            <numerusform>%n nicht rückgängig gemacht</numerusform>
            <numerusform>%n nicht rückgängig gemacht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlist(s) rewritten</source>
        <translation>
            <numerusform>%n Wiedergabeliste neu geschrieben</numerusform>
            <numerusform>%n Wiedergabelisten neu geschrieben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n emptied folder(s) removed</source>
        <translation>
            <numerusform>%n geleerter Ordner entfernt</numerusform>
            <numerusform>%n geleerte Ordner entfernt</numerusform>
        </translation>
    </message>
    <message>
        <source> (cancelled)</source>
        <translation> (abgebrochen)</translation>
    </message>
    <message>
        <source> (interrupted by an error)</source>
        <translation> (durch einen Fehler unterbrochen)</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n tagged</source>
        <translation>
            <numerusform>%n getaggt</numerusform>
            <numerusform>%n getaggt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) trashed</source>
        <translation>
            <numerusform>%n Duplikat im Papierkorb</numerusform>
            <numerusform>%n Duplikate im Papierkorb</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) left in place</source>
        <translation>
            <numerusform>%n Duplikat an seinem Platz gelassen</numerusform>
            <numerusform>%n Duplikate an ihrem Platz gelassen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCoreReasons</name>
    <message>
        <source>empty path</source>
        <translation>leerer Pfad</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>permission denied: the file may not be read</source>
        <translation>Zugriff verweigert: die Datei darf nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file is too short to hold an MPEG audio stream</source>
        <translation>die Datei ist zu kurz für einen MPEG-Audiostrom</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>no valid MPEG audio stream</source>
        <translation>kein gültiger MPEG-Audiostrom</translation>
    </message>
    <message>
        <source>cannot read the ID3v2 tag</source>
        <translation>das ID3v2-Tag kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>no ID3 tag</source>
        <translation>kein ID3-Tag</translation>
    </message>
    <message>
        <source>no current folder</source>
        <translation>kein aktueller Ordner</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist</source>
        <translation>das ID3v2-Tag hat weder Titel noch Interpret</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used</source>
        <translation>das ID3v2-Tag hat weder Titel noch Interpret; das ID3v1-Tag wurde nicht verwendet</translation>
    </message>
    <message>
        <source>the ID3v1 tag has neither title nor artist</source>
        <translation>das ID3v1-Tag hat weder Titel noch Interpret</translation>
    </message>
    <message>
        <source>the tag has neither title nor artist</source>
        <translation>das Tag hat weder Titel noch Interpret</translation>
    </message>
    <message>
        <source>the pattern gives the file an empty name</source>
        <translation>das Muster gibt der Datei einen leeren Namen</translation>
    </message>
    <message>
        <source>the extension leaves no room for a name</source>
        <translation>die Endung lässt keinen Platz für einen Namen</translation>
    </message>
    <message>
        <source>already named after its tags</source>
        <translation>schon nach den Tags benannt</translation>
    </message>
    <message>
        <source>cannot create the genre folder</source>
        <translation>der Genre-Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>unrecognised format</source>
        <translation>unbekanntes Format</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>leere Datei</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation>beschädigt oder unvollständig</translation>
    </message>
    <message>
        <source>no audio properties</source>
        <translation>keine Audioeigenschaften</translation>
    </message>
    <message>
        <source>zero length</source>
        <translation>Länge null</translation>
    </message>
    <message>
        <source>zero sample rate</source>
        <translation>Abtastrate null</translation>
    </message>
    <message>
        <source>the new name is taken</source>
        <translation>der neue Name ist schon vergeben</translation>
    </message>
    <message>
        <source>a folder has the name</source>
        <translation>ein Ordner hat diesen Namen</translation>
    </message>
    <message>
        <source>the journal cannot take the step; nothing was done</source>
        <translation>das Journal kann den Schritt nicht aufnehmen; nichts wurde getan</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>unterbrochen</translation>
    </message>
    <message>
        <source>cannot change the letter case</source>
        <translation>Groß- und Kleinschreibung lässt sich nicht ändern</translation>
    </message>
    <message>
        <source>destination keeps being taken</source>
        <translation>der neue Name wird immer wieder belegt</translation>
    </message>
    <message>
        <source>the new name is the file itself</source>
        <translation>der neue Name ist die Datei selbst</translation>
    </message>
    <message>
        <source>cannot move the existing file to the trash</source>
        <translation>die vorhandene Datei kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>not recorded in the journal</source>
        <translation>nicht im Journal verzeichnet</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>the folder is missing</source>
        <translation>der Ordner fehlt</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>die Datei fehlt</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>only regular files can be moved to another file system</source>
        <translation>nur reguläre Dateien lassen sich in ein anderes Dateisystem verschieben</translation>
    </message>
    <message>
        <source>cannot remove the original file</source>
        <translation>die Originaldatei kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>unsafe trash folder</source>
        <translation>unsicherer Papierkorb-Ordner</translation>
    </message>
    <message>
        <source>nothing to move to the trash</source>
        <translation>nichts in den Papierkorb zu verschieben</translation>
    </message>
    <message>
        <source>no usable trash on this file system</source>
        <translation>kein nutzbarer Papierkorb auf diesem Dateisystem</translation>
    </message>
    <message>
        <source>not on the trash&apos;s file system</source>
        <translation>nicht auf dem Dateisystem des Papierkorbs</translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation>der Papierkorb liegt auf einem anderen Dateisystem</translation>
    </message>
    <message>
        <source>no free name in the trash</source>
        <translation>kein freier Name im Papierkorb</translation>
    </message>
    <message>
        <source>no longer there</source>
        <translation>nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>changed since</source>
        <translation>seitdem geändert</translation>
    </message>
    <message>
        <source>the name is taken</source>
        <translation>der Name ist vergeben</translation>
    </message>
    <message>
        <source>cannot move the copy to the trash</source>
        <translation>die Kopie kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>der Ordner ist nicht leer</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation>Vorgang nicht zulässig</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation>kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>disk quota exceeded</source>
        <translation>Festplattenkontingent überschritten</translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation>schreibgeschütztes Dateisystem</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>Name zu lang</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation>zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>a [ without its ]</source>
        <translation>ein [ ohne sein ]</translation>
    </message>
    <message>
        <source>a ] without its [</source>
        <translation>ein ] ohne sein [</translation>
    </message>
    <message>
        <source>a % without its closing %</source>
        <translation>ein % ohne das schließende %</translation>
    </message>
    <message>
        <source>a \ at the end escapes nothing</source>
        <translation>ein \ am Ende maskiert nichts</translation>
    </message>
    <message>
        <source>an empty %% names no field</source>
        <translation>ein leeres %% nennt kein Feld</translation>
    </message>
    <message>
        <source>the width after : must be one digit from 1 to 9</source>
        <translation>die Breite nach : muss eine Ziffer von 1 bis 9 sein</translation>
    </message>
    <message>
        <source>a field name is missing</source>
        <translation>ein Feldname fehlt</translation>
    </message>
    <message>
        <source>not valid UTF-8</source>
        <translation>kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>a new name cannot be written in Windows-1252</source>
        <translation>ein neuer Name lässt sich nicht in Windows-1252 schreiben</translation>
    </message>
    <message>
        <source>a new name cannot be written in a cue sheet</source>
        <translation>ein neuer Name lässt sich nicht in ein Cue-Sheet schreiben</translation>
    </message>
    <message>
        <source>cannot move the old file to the trash</source>
        <translation>die alte Datei kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>the name was taken meanwhile</source>
        <translation>der Name wurde inzwischen vergeben</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last two of a list</comment>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>a width from %1 to %2, %3</source>
        <translation>eine Breite von %1 bis %2, %3</translation>
    </message>
    <message>
        <source>a modifier is missing after : (%1)</source>
        <translation>nach : fehlt ein Modifikator (%1)</translation>
    </message>
    <message>
        <source>unknown modifier %1 (%2)</source>
        <translation>unbekannter Modifikator %1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) of the folder stay(s)</source>
        <translation>
            <numerusform>%n Titel des Ordners bleibt</numerusform>
            <numerusform>%n Titel des Ordners bleiben</numerusform>
        </translation>
    </message>
    <message>
        <source>the folder&apos;s tracks go to %1 folders</source>
        <translation>die Titel des Ordners gehen in %1 Ordner</translation>
    </message>
    <message>
        <source>a later batch, %1, moved the same files (%2); undo it first</source>
        <translation>ein späterer Stapel, %1, hat dieselben Dateien verschoben (%2); machen Sie ihn zuerst rückgängig</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>unbekanntes Feld %1</translation>
    </message>
    <message>
        <source>%1 file</source>
        <comment>a file of the audio format %1</comment>
        <translation>%1-Datei</translation>
    </message>
    <message>
        <source>the name does not match the pattern</source>
        <translation>der Name passt nicht zum Muster</translation>
    </message>
    <message>
        <source>the tags already hold every value the name gives</source>
        <translation>die Tags enthalten schon jeden Wert, den der Name gibt</translation>
    </message>
    <message>
        <source>a / inside [...] cannot be read from a name</source>
        <translation>ein / innerhalb von [...] lässt sich nicht aus einem Namen lesen</translation>
    </message>
    <message>
        <source>a name is read into one field, not several</source>
        <translation>ein Name wird in ein Feld gelesen, nicht in mehrere</translation>
    </message>
    <message>
        <source>a name is read without modifiers</source>
        <translation>ein Name wird ohne Modifikatoren gelesen</translation>
    </message>
    <message>
        <source>filename cannot be read from a name</source>
        <translation>filename lässt sich nicht aus einem Namen lesen</translation>
    </message>
    <message>
        <source>cannot write the tag</source>
        <translation>das Tag kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the written copy fails the check</source>
        <translation>die geschriebene Kopie besteht die Prüfung nicht</translation>
    </message>
    <message>
        <source>the file changed meanwhile</source>
        <translation>die Datei hat sich inzwischen geändert</translation>
    </message>
    <message>
        <source>cannot open the copy for writing</source>
        <translation>die Kopie kann nicht zum Schreiben geöffnet werden</translation>
    </message>
    <message>
        <source>TagLib cannot save the ID3v2 tag</source>
        <translation>TagLib kann das ID3v2-Tag nicht speichern</translation>
    </message>
    <message>
        <source>TagLib failed to write the tag</source>
        <translation>TagLib konnte das Tag nicht schreiben</translation>
    </message>
</context>
<context>
    <name>brimsel::TBatchRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>File %1 of %2:
%3</source>
        <translation>Datei %1 von %2:
%3</translation>
    </message>
    <message>
        <source>cannot write the journal %1; nothing was changed</source>
        <translation>das Journal %1 kann nicht geschrieben werden; nichts wurde geändert</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 und %2 weitere Ordner</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo the batch of %1 in %2 (%3)?</source>
        <translation>Den Stapel von %1 in %2 (%3) rückgängig machen?</translation>
    </message>
    <message>
        <source>This batch was made by the command line (%1).</source>
        <translation>Dieser Stapel stammt von der Befehlszeile (%1).</translation>
    </message>
    <message>
        <source>This batch was made by another program or an earlier version.</source>
        <translation>Dieser Stapel stammt von einem anderen Programm oder einer früheren Version.</translation>
    </message>
    <message>
        <source>It belongs to another folder, not to %1.</source>
        <translation>Er gehört zu einem anderen Ordner, nicht zu %1.</translation>
    </message>
    <message>
        <source>Part of it was undone already: %1 of %2 steps are left.</source>
        <translation>Ein Teil wurde schon rückgängig gemacht: %1 von %2 Schritten sind übrig.</translation>
    </message>
</context>
<context>
    <name>brimsel::TConflictDialog</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Alle überspringen</translation>
    </message>
    <message>
        <source>A file named
%1
already exists in the folder %2.

File to rename: %3</source>
        <translation>Eine Datei namens
%1
gibt es schon im Ordner %2.

Umzubenennende Datei: %3</translation>
    </message>
    <message>
        <source>The existing file has the same audio.</source>
        <translation>Die vorhandene Datei enthält dieselben Audiodaten.</translation>
    </message>
</context>
<context>
    <name>brimsel::TDestinationEdit</name>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>Playlists folder</source>
        <translation>Ordner der Wiedergabelisten</translation>
    </message>
    <message>
        <source>Choose the playlists folder</source>
        <translation>Ordner der Wiedergabelisten wählen</translation>
    </message>
    <message>
        <source>The playlists folder %1 is not a full path</source>
        <translation>Der Ordner der Wiedergabelisten %1 ist kein vollständiger Pfad</translation>
    </message>
    <message>
        <source>The playlists folder %1 does not exist</source>
        <translation>Der Ordner der Wiedergabelisten %1 existiert nicht</translation>
    </message>
    <message>
        <source>With companion files: the playlists and cue sheets of this folder (and its sub-folders) follow the files the batch moves</source>
        <translation>Mit Begleitdateien: die Wiedergabelisten und Cue-Sheets dieses Ordners (und seiner Unterordner) folgen den Dateien, die der Stapel verschiebt</translation>
    </message>
    <message>
        <source>each file&apos;s own folder</source>
        <translation>der eigene Ordner jeder Datei</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Choose the destination folder</source>
        <translation>Den Zielordner wählen</translation>
    </message>
    <message>
        <source>The destination %1 is not a full path</source>
        <translation>Das Ziel %1 ist kein vollständiger Pfad</translation>
    </message>
    <message>
        <source>The destination folder %1 does not exist</source>
        <translation>Der Zielordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Where the pattern&apos;s path starts; empty: in each file&apos;s own folder</source>
        <translation>Wo der Pfad des Musters beginnt; leer: im eigenen Ordner jeder Datei</translation>
    </message>
</context>
<context>
    <name>brimsel::TDriveComboBox</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Home folder</source>
        <translation>Persönlicher Ordner</translation>
    </message>
</context>
<context>
    <name>brimsel::TFileListBox</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
</context>
<context>
    <name>brimsel::TFrm_Dorvane</name>
    <message>
        <source>Playlists folder:</source>
        <translation>Wiedergabelisten:</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>Das Muster kann beim Zeichen %1 nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Naming pattern: fields between %, such as %artist%, %title%, %album%, %track:2%; [optional parts]; / between folders</source>
        <translation>Namensmuster: Felder zwischen %, etwa %artist%, %title%, %album%, %track:2%; [optionale Teile]; / zwischen Ordnern</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>Separate by Genre</source>
        <translation>Nach Genre trennen</translation>
    </message>
    <message>
        <source>Keep original file</source>
        <translation>Original behalten</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>&amp;All formats</source>
        <translation>&amp;Alle Formate</translation>
    </message>
    <message>
        <source>List and rename FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV and more besides MP3 files</source>
        <translation>Neben MP3-Dateien auch FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV und weitere auflisten und umbenennen</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Verlauf…</translation>
    </message>
    <message>
        <source>Move companion files</source>
        <translation>Begleitdateien mitnehmen</translation>
    </message>
    <message>
        <source>Remove emptied folders</source>
        <translation>Geleerte Ordner entfernen</translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation>Alle umwandeln</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Auswahl umwandeln</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Show or Hide Folders</source>
        <translation>Ordner ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>The drive whose folders the folder list shows</source>
        <translation>Das Laufwerk, dessen Ordner die Ordnerliste zeigt</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>The folders of the current path; open one to list its files (F5 hides them)</source>
        <translation>Die Ordner des aktuellen Pfads; einen öffnen, um seine Dateien aufzulisten (F5 blendet sie aus)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>The audio files of the folder and what the batch would do with each</source>
        <translation>Die Audiodateien des Ordners und was der Stapel mit jeder täte</translation>
    </message>
    <message>
        <source>Put each file into a folder named after its genre</source>
        <translation>Jede Datei in einen Ordner legen, der nach ihrem Genre heißt</translation>
    </message>
    <message>
        <source>Copy each file to its new name and keep the original</source>
        <translation>Jede Datei unter ihrem neuen Namen kopieren und das Original behalten</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Covers, lyrics, cue sheets, artwork folders and playlists go with their tracks</source>
        <translation>Cover, Liedtexte, Cue-Sheets, Bilderordner und Wiedergabelisten gehen mit ihren Titeln</translation>
    </message>
    <message>
        <source>After the batch, remove the folders it left empty (never the folder shown nor the destination)</source>
        <translation>Nach dem Stapel die Ordner entfernen, die er geleert hat (nie den angezeigten Ordner oder das Ziel)</translation>
    </message>
    <message>
        <source>The recent batches, with their steps; undo any of them (%1)</source>
        <translation>Die letzten Stapel mit ihren Schritten; jeden davon rückgängig machen (%1)</translation>
    </message>
    <message>
        <source>Rename every file of the list</source>
        <translation>Alle Dateien der Liste umbenennen</translation>
    </message>
    <message>
        <source>Rename the selected files</source>
        <translation>Die ausgewählten Dateien umbenennen</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Das Fenster schließen</translation>
    </message>
    <message>
        <source>Tags from Names…</source>
        <translation>Tags aus Namen…</translation>
    </message>
    <message>
        <source>Fill the empty tags of the selected files (all listed files when none is selected) from their names (%1)</source>
        <translation>Die leeren Tags der ausgewählten Dateien (aller aufgelisteten, wenn keine ausgewählt ist) aus ihren Namen füllen (%1)</translation>
    </message>
    <message>
        <source>Move duplicates to the trash</source>
        <translation>Duplikate in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>A file whose audio the destination folder already holds, or an earlier file of the batch brings there, goes to the trash instead of being renamed</source>
        <translation>Eine Datei, deren Audio der Zielordner schon enthält oder eine frühere Datei des Stapels dorthin bringt, kommt in den Papierkorb, statt umbenannt zu werden</translation>
    </message>
</context>
<context>
    <name>brimsel::THistoryDialog</name>
    <message>
        <source>move</source>
        <translation>verschieben</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>to the trash</source>
        <translation>in den Papierkorb</translation>
    </message>
    <message>
        <source>make folder</source>
        <translation>Ordner anlegen</translation>
    </message>
    <message>
        <source>remove folder</source>
        <translation>Ordner entfernen</translation>
    </message>
    <message>
        <source>rewrite</source>
        <translation>neu schreiben</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 und %2 weitere Ordner</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Batches</source>
        <translation>Stapel</translation>
    </message>
    <message>
        <source>The recent batches, latest first</source>
        <translation>Die letzten Stapel, der neueste zuerst</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Schritte</translation>
    </message>
    <message>
        <source>The steps of the selected batch that are left to undo, latest first</source>
        <translation>Die Schritte des ausgewählten Stapels, die noch rückgängig zu machen sind, der neueste zuerst</translation>
    </message>
    <message>
        <source>Undo the selected batch</source>
        <translation>Den ausgewählten Stapel rückgängig machen</translation>
    </message>
    <message>
        <source>Close the history</source>
        <translation>Den Verlauf schließen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>partly undone (%1 of %2 steps)</source>
        <translation>teilweise rückgängig gemacht (%1 von %2 Schritten)</translation>
    </message>
    <message>
        <source>undone</source>
        <translation>rückgängig gemacht</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>never made</source>
        <translation>nie ausgeführt</translation>
    </message>
    <message>
        <source>can be undone</source>
        <translation>kann rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>Nothing of this batch is left to undo.</source>
        <translation>Von diesem Stapel ist nichts mehr rückgängig zu machen.</translation>
    </message>
    <message>
        <source>Cannot undo this batch: %1</source>
        <translation>Dieser Stapel kann nicht rückgängig gemacht werden: %1</translation>
    </message>
    <message>
        <source>write tags</source>
        <translation>Tags schreiben</translation>
    </message>
    <message>
        <source>duplicate to the trash</source>
        <translation>Duplikat in den Papierkorb</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>Duplikat von %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TPreviewModel</name>
    <message numerus="yes">
        <source>+ %n companion file(s)</source>
        <translation>
            <numerusform>+ %n Begleitdatei</numerusform>
            <numerusform>+ %n Begleitdateien</numerusform>
        </translation>
    </message>
    <message>
        <source>companion files</source>
        <translation>Begleitdateien</translation>
    </message>
    <message>
        <source>kept: %1</source>
        <translation>bleiben: %1</translation>
    </message>
    <message numerus="yes">
        <source>playlist: %n entries rewritten</source>
        <translation>
            <numerusform>Liste: %n Eintrag neu geschrieben</numerusform>
            <numerusform>Liste: %n Einträge neu geschrieben</numerusform>
        </translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>scheitert: %1</translation>
    </message>
    <message>
        <source>playlist left alone: %1</source>
        <translation>Liste unberührt: %1</translation>
    </message>
    <message>
        <source>copy: %1</source>
        <translation>Kopie: %1</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>conflict: %1 (%2)</source>
        <translation>Konflikt: %1 (%2)</translation>
    </message>
    <message>
        <source>skip: %1</source>
        <translation>übersprungen: %1</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>Duplikat von %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TTagsFromNamesDialog</name>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Komponist</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Albuminterpret</translation>
    </message>
    <message>
        <source>Disc</source>
        <translation>CD</translation>
    </message>
    <message>
        <source>Discs</source>
        <translation>CDs</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titelnummer</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Titelanzahl</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Tags from Names</source>
        <translation>Tags aus Namen</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>Overwrite filled fields</source>
        <translation>Gefüllte Felder überschreiben</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Replace the values the tags hold with those the names give; otherwise only empty fields are filled</source>
        <translation>Die Werte der Tags durch die aus den Namen ersetzen; sonst werden nur leere Felder gefüllt</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>The values each file would get from its name, or why it gets none</source>
        <translation>Die Werte, die jede Datei aus ihrem Namen bekäme, oder warum sie keine bekommt</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Write the tags to the files as one batch that History can undo</source>
        <translation>Die Tags als einen Stapel in die Dateien schreiben, den der Verlauf rückgängig machen kann</translation>
    </message>
    <message>
        <source>Close without writing</source>
        <translation>Schließen, ohne zu schreiben</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>Das Muster kann beim Zeichen %1 nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>How the names read: fields between %, such as %artist%, %title%, %track%; %ignore% for text to pass over; [optional parts]; / between folders</source>
        <translation>Wie die Namen gelesen werden: Felder zwischen %, etwa %artist%, %title%, %track%; %ignore% für zu überspringenden Text; [optionale Teile]; / zwischen Ordnern</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TBatchSummary</name>
    <message numerus="yes">
        <source>%n renamed</source>
        <translation>
            <numerusform>%n renamed</numerusform>
            <numerusform>%n renamed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copied</source>
        <translation>
            <numerusform>%n copied</numerusform>
            <numerusform>%n copied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged</source>
        <translation>
            <numerusform>%n unchanged</numerusform>
            <numerusform>%n unchanged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n skipped</numerusform>
            <numerusform>%n skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n failed</numerusform>
            <numerusform>%n failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n step(s) undone</source>
        <translation>
            <numerusform>%n step undone</numerusform>
            <numerusform>%n steps undone</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not undone</source>
        <translation>
            <numerusform>%n not undone</numerusform>
            <numerusform>%n not undone</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undone: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (cancelled)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (interrupted by an error)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) moved</source>
        <translation>
            <numerusform>%n companion file moved</numerusform>
            <numerusform>%n companion files moved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) copied</source>
        <translation>
            <numerusform>%n companion file copied</numerusform>
            <numerusform>%n companion files copied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) unchanged</source>
        <translation>
            <numerusform>%n companion file unchanged</numerusform>
            <numerusform>%n companion files unchanged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) skipped</source>
        <translation>
            <numerusform>%n companion file skipped</numerusform>
            <numerusform>%n companion files skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) failed</source>
        <translation>
            <numerusform>%n companion file failed</numerusform>
            <numerusform>%n companion files failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlist(s) rewritten</source>
        <translation>
            <numerusform>%n playlist rewritten</numerusform>
            <numerusform>%n playlists rewritten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n emptied folder(s) removed</source>
        <translation>
            <numerusform>%n emptied folder removed</numerusform>
            <numerusform>%n emptied folders removed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tagged</source>
        <translation>
            <numerusform>%n tagged</numerusform>
            <numerusform>%n tagged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) trashed</source>
        <translation>
            <numerusform>%n duplicate trashed</numerusform>
            <numerusform>%n duplicates trashed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) left in place</source>
        <translation>
            <numerusform>%n duplicate left in place</numerusform>
            <numerusform>%n duplicates left in place</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCoreReasons</name>
    <message>
        <source>empty path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no valid MPEG audio stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the ID3v2 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no ID3 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no current folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tag has neither title nor artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the extension leaves no room for a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>already named after its tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the genre folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new name is taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new name is the file itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot move the existing file to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not recorded in the journal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only regular files can be moved to another file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot remove the original file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unsafe trash folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to move to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no usable trash on this file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not on the trash&apos;s file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no free name in the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no longer there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name is taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot move the copy to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disk quota exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission denied: the file may not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is too short to hold an MPEG audio stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the ID3v1 tag has neither title nor artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the pattern gives the file an empty name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder has the name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the journal cannot take the step; nothing was done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot change the letter case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>destination keeps being taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unrecognised format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no audio properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zero length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zero sample rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a [ without its ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a ] without its [</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a % without its closing %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a \ at the end escapes nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an empty %% names no field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the width after : must be one digit from 1 to 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a field name is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 file</source>
        <comment>a file of the audio format %1</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a later batch, %1, moved the same files (%2); undo it first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not valid UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a new name cannot be written in Windows-1252</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a new name cannot be written in a cue sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot move the old file to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name was taken meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last two of a list</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a width from %1 to %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a modifier is missing after : (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown modifier %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) of the folder stay(s)</source>
        <translation>
            <numerusform>%n track of the folder stays</numerusform>
            <numerusform>%n tracks of the folder stay</numerusform>
        </translation>
    </message>
    <message>
        <source>the folder&apos;s tracks go to %1 folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name does not match the pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tags already hold every value the name gives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a / inside [...] cannot be read from a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a name is read into one field, not several</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a name is read without modifiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>filename cannot be read from a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the written copy fails the check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file changed meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open the copy for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TagLib cannot save the ID3v2 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TagLib failed to write the tag</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TBatchRunner</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 of %2:
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the journal %1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo the batch of %1 in %2 (%3)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This batch was made by the command line (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This batch was made by another program or an earlier version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It belongs to another folder, not to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part of it was undone already: %1 of %2 steps are left.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TConflictDialog</name>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file named
%1
already exists in the folder %2.

File to rename: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The existing file has the same audio.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TDestinationEdit</name>
    <message>
        <source>each file&apos;s own folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination %1 is not a full path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the pattern&apos;s path starts; empty: in each file&apos;s own folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the playlists folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playlists folder %1 is not a full path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playlists folder %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With companion files: the playlists and cue sheets of this folder (and its sub-folders) follow the files the batch moves</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TDriveComboBox</name>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TFileListBox</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TFrm_Dorvane</name>
    <message>
        <source>Look in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate by Genre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep original file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or Hide Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;All formats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List and rename FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV and more besides MP3 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naming pattern: fields between %, such as %artist%, %title%, %album%, %track:2%; [optional parts]; / between folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move companion files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove emptied folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drive whose folders the folder list shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folders of the current path; open one to list its files (F5 hides them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The audio files of the folder and what the batch would do with each</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put each file into a folder named after its genre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy each file to its new name and keep the original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Covers, lyrics, cue sheets, artwork folders and playlists go with their tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After the batch, remove the folders it left empty (never the folder shown nor the destination)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recent batches, with their steps; undo any of them (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename every file of the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename the selected files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists folder:</source>
        <translation></translation>
    </message>
    <message>
        <source>Tags from Names…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill the empty tags of the selected files (all listed files when none is selected) from their names (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move duplicates to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file whose audio the destination folder already holds, or an earlier file of the batch brings there, goes to the trash instead of being renamed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::THistoryDialog</name>
    <message>
        <source>%1 and %2 more folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recent batches, latest first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The steps of the selected batch that are left to undo, latest first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo the selected batch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>partly undone (%1 of %2 steps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>never made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can be undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing of this batch is left to undo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot undo this batch: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>make folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rewrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>duplicate to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TPreviewModel</name>
    <message>
        <source>copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>conflict: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>skip: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>+ %n companion file(s)</source>
        <translation>
            <numerusform>+ %n companion file</numerusform>
            <numerusform>+ %n companion files</numerusform>
        </translation>
    </message>
    <message>
        <source>companion files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>playlist: %n entries rewritten</source>
        <translation>
            <numerusform>playlist: %n entry rewritten</numerusform>
            <numerusform>playlist: %n entries rewritten</numerusform>
        </translation>
    </message>
    <message>
        <source>playlist left alone: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brimsel::TTagsFromNamesDialog</name>
    <message>
        <source>Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Composer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags from Names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite filled fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace the values the tags hold with those the names give; otherwise only empty fields are filled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values each file would get from its name, or why it gets none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the tags to the files as one batch that History can undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close without writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the names read: fields between %, such as %artist%, %title%, %track%; %ignore% for text to pass over; [optional parts]; / between folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

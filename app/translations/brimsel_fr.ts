<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>TBatchSummary</name>
    <message numerus="yes">
        <source>%n renamed</source>
        <translation>
            <numerusform>%n renommé</numerusform>
            <numerusform>%n renommés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copied</source>
        <translation>
            <numerusform>%n copié</numerusform>
            <numerusform>%n copiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged</source>
        <translation>
            <numerusform>%n inchangé</numerusform>
            <numerusform>%n inchangés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n ignoré</numerusform>
            <numerusform>%n ignorés</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) moved</source>
        <translation>
            <numerusform>%n fichier compagnon déplacé</numerusform>
            <numerusform>%n fichiers compagnons déplacés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) copied</source>
        <translation>
            <numerusform>%n fichier compagnon copié</numerusform>
            <numerusform>%n fichiers compagnons copiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) unchanged</source>
        <translation>
            <numerusform>%n fichier compagnon inchangé</numerusform>
            <numerusform>%n fichiers compagnons inchangés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) skipped</source>
        <translation>
            <numerusform>%n fichier compagnon ignoré</numerusform>
            <numerusform>%n fichiers compagnons ignorés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) failed</source>
        <translation>
            <numerusform>%n fichier compagnon en échec</numerusform>
            <numerusform>%n fichiers compagnons en échec</numerusform>
        </translation>
    </message>
    <message>
        <source>Not undone</source>
        <translation>Non annulé</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Rien à annuler</translation>
    </message>
    <message>
        <source>Undone: %1, %2</source>
        <translation>Annulé: %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n step(s) undone</source>
        <translation>
            <numerusform>%n étape annulée</numerusform>
            <numerusform>%n étapes annulées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not undone</source>
        <translation>
            <numerusform>%n non annulée</numerusform>
            <numerusform>%n non annulées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlist(s) rewritten</source>
        <translation>
            <numerusform>%n liste de lecture réécrite</numerusform>
            <numerusform>%n listes de lecture réécrites</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n emptied folder(s) removed</source>
        <translation>
            <numerusform>%n dossier vidé supprimé</numerusform>
            <numerusform>%n dossiers vidés supprimés</numerusform>
        </translation>
    </message>
    <message>
        <source> (cancelled)</source>
        <translation> (interrompu)</translation>
    </message>
    <message>
        <source> (interrupted by an error)</source>
        <translation> (interrompu par une erreur)</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n tagged</source>
        <translation>
            <numerusform>%n étiqueté</numerusform>
            <numerusform>%n étiquetés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) trashed</source>
        <translation>
            <numerusform>%n doublon mis à la corbeille</numerusform>
            <numerusform>%n doublons mis à la corbeille</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) left in place</source>
        <translation>
            <numerusform>%n doublon laissé en place</numerusform>
            <numerusform>%n doublons laissés en place</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCoreReasons</name>
    <message>
        <source>empty path</source>
        <translation>chemin vide</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier inexistant</translation>
    </message>
    <message>
        <source>permission denied: the file may not be read</source>
        <translation>permission refusée: le fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>the file is too short to hold an MPEG audio stream</source>
        <translation>le fichier est trop court pour contenir un flux audio MPEG</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>impossible de lire le fichier</translation>
    </message>
    <message>
        <source>no valid MPEG audio stream</source>
        <translation>aucun flux audio MPEG valide</translation>
    </message>
    <message>
        <source>cannot read the ID3v2 tag</source>
        <translation>impossible de lire l&apos;étiquette ID3v2</translation>
    </message>
    <message>
        <source>no ID3 tag</source>
        <translation>pas d&apos;étiquette ID3</translation>
    </message>
    <message>
        <source>no current folder</source>
        <translation>aucun dossier courant</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist</source>
        <translation>l&apos;étiquette ID3v2 n&apos;a ni titre ni artiste</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used</source>
        <translation>l&apos;étiquette ID3v2 n&apos;a ni titre ni artiste; l&apos;étiquette ID3v1 n&apos;a pas été utilisée</translation>
    </message>
    <message>
        <source>the ID3v1 tag has neither title nor artist</source>
        <translation>l&apos;étiquette ID3v1 n&apos;a ni titre ni artiste</translation>
    </message>
    <message>
        <source>the tag has neither title nor artist</source>
        <translation>l&apos;étiquette n&apos;a ni titre ni artiste</translation>
    </message>
    <message>
        <source>the pattern gives the file an empty name</source>
        <translation>le modèle donne au fichier un nom vide</translation>
    </message>
    <message>
        <source>the extension leaves no room for a name</source>
        <translation>l&apos;extension ne laisse pas de place pour un nom</translation>
    </message>
    <message>
        <source>already named after its tags</source>
        <translation>porte déjà le nom de ses étiquettes</translation>
    </message>
    <message>
        <source>cannot create the genre folder</source>
        <translation>impossible de créer le dossier du genre</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>impossible de créer le dossier</translation>
    </message>
    <message>
        <source>unrecognised format</source>
        <translation>format non reconnu</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>fichier vide</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation>endommagé ou incomplet</translation>
    </message>
    <message>
        <source>no audio properties</source>
        <translation>pas de propriétés audio</translation>
    </message>
    <message>
        <source>zero length</source>
        <translation>durée nulle</translation>
    </message>
    <message>
        <source>zero sample rate</source>
        <translation>fréquence d&apos;échantillonnage nulle</translation>
    </message>
    <message>
        <source>the new name is taken</source>
        <translation>le nouveau nom est déjà pris</translation>
    </message>
    <message>
        <source>a folder has the name</source>
        <translation>un dossier porte ce nom</translation>
    </message>
    <message>
        <source>the journal cannot take the step; nothing was done</source>
        <translation>le journal ne peut pas inscrire l&apos;étape; rien n&apos;a été fait</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>cannot change the letter case</source>
        <translation>impossible de changer la casse</translation>
    </message>
    <message>
        <source>destination keeps being taken</source>
        <translation>le nouveau nom est sans cesse pris</translation>
    </message>
    <message>
        <source>the new name is the file itself</source>
        <translation>le nouveau nom est celui du fichier lui-même</translation>
    </message>
    <message>
        <source>cannot move the existing file to the trash</source>
        <translation>impossible de mettre le fichier existant à la corbeille</translation>
    </message>
    <message>
        <source>not recorded in the journal</source>
        <translation>non inscrit au journal</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>the folder is missing</source>
        <translation>le dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>only regular files can be moved to another file system</source>
        <translation>seuls les fichiers ordinaires peuvent être déplacés vers un autre système de fichiers</translation>
    </message>
    <message>
        <source>cannot remove the original file</source>
        <translation>impossible de supprimer le fichier d&apos;origine</translation>
    </message>
    <message>
        <source>unsafe trash folder</source>
        <translation>dossier de corbeille peu sûr</translation>
    </message>
    <message>
        <source>nothing to move to the trash</source>
        <translation>rien à mettre à la corbeille</translation>
    </message>
    <message>
        <source>no usable trash on this file system</source>
        <translation>aucune corbeille utilisable sur ce système de fichiers</translation>
    </message>
    <message>
        <source>not on the trash&apos;s file system</source>
        <translation>hors du système de fichiers de la corbeille</translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation>la corbeille est sur un autre système de fichiers</translation>
    </message>
    <message>
        <source>no free name in the trash</source>
        <translation>aucun nom libre dans la corbeille</translation>
    </message>
    <message>
        <source>no longer there</source>
        <translation>n&apos;est plus là</translation>
    </message>
    <message>
        <source>changed since</source>
        <translation>modifié depuis</translation>
    </message>
    <message>
        <source>the name is taken</source>
        <translation>le nom est déjà pris</translation>
    </message>
    <message>
        <source>cannot move the copy to the trash</source>
        <translation>impossible de mettre la copie à la corbeille</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>le dossier n&apos;est pas vide</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation>opération non permise</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>fichier ou dossier inexistant</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>est un dossier</translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation>plus d&apos;espace libre sur le périphérique</translation>
    </message>
    <message>
        <source>disk quota exceeded</source>
        <translation>quota de disque dépassé</translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation>système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>nom trop long</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation>trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>a [ without its ]</source>
        <translation>un [ sans son ]</translation>
    </message>
    <message>
        <source>a ] without its [</source>
        <translation>un ] sans son [</translation>
    </message>
    <message>
        <source>a % without its closing %</source>
        <translation>un % sans le % qui le ferme</translation>
    </message>
    <message>
        <source>a \ at the end escapes nothing</source>
        <translation>un \ à la fin n&apos;échappe rien</translation>
    </message>
    <message>
        <source>an empty %% names no field</source>
        <translation>un %% vide ne nomme aucun champ</translation>
    </message>
    <message>
        <source>the width after : must be one digit from 1 to 9</source>
        <translation>la largeur après : doit être un chiffre de 1 à 9</translation>
    </message>
    <message>
        <source>a field name is missing</source>
        <translation>il manque un nom de champ</translation>
    </message>
    <message>
        <source>not valid UTF-8</source>
        <translation>pas de l&apos;UTF-8 valide</translation>
    </message>
    <message>
        <source>a new name cannot be written in Windows-1252</source>
        <translation>un nouveau nom ne peut pas s’écrire en Windows-1252</translation>
    </message>
    <message>
        <source>a new name cannot be written in a cue sheet</source>
        <translation>un nouveau nom ne peut pas s’écrire dans une feuille cue</translation>
    </message>
    <message>
        <source>cannot move the old file to the trash</source>
        <translation>impossible de mettre l&apos;ancien fichier à la corbeille</translation>
    </message>
    <message>
        <source>the name was taken meanwhile</source>
        <translation>le nom a été pris entre-temps</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last two of a list</comment>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>a width from %1 to %2, %3</source>
        <translation>une largeur de %1 à %2, %3</translation>
    </message>
    <message>
        <source>a modifier is missing after : (%1)</source>
        <translation>il manque un modificateur après : (%1)</translation>
    </message>
    <message>
        <source>unknown modifier %1 (%2)</source>
        <translation>modificateur inconnu %1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) of the folder stay(s)</source>
        <translation>
            <numerusform>%n piste du dossier reste</numerusform>
            <numerusform>%n pistes du dossier restent</numerusform>
        </translation>
    </message>
    <message>
        <source>the folder&apos;s tracks go to %1 folders</source>
        <translation>les pistes du dossier vont dans %1 dossiers</translation>
    </message>
    <message>
        <source>a later batch, %1, moved the same files (%2); undo it first</source>
        <translation>un lot ultérieur, %1, a déplacé les mêmes fichiers (%2); annulez-le d&apos;abord</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>champ inconnu %1</translation>
    </message>
    <message>
        <source>%1 file</source>
        <comment>a file of the audio format %1</comment>
        <translation>fichier %1</translation>
    </message>
    <message>
        <source>the name does not match the pattern</source>
        <translation>le nom ne correspond pas au modèle</translation>
    </message>
    <message>
        <source>the tags already hold every value the name gives</source>
        <translation>les étiquettes ont déjà toutes les valeurs que donne le nom</translation>
    </message>
    <message>
        <source>a / inside [...] cannot be read from a name</source>
        <translation>un / dans [...] ne peut pas être lu d&apos;un nom</translation>
    </message>
    <message>
        <source>a name is read into one field, not several</source>
        <translation>un nom se lit dans un seul champ, pas dans plusieurs</translation>
    </message>
    <message>
        <source>a name is read without modifiers</source>
        <translation>un nom se lit sans modificateurs</translation>
    </message>
    <message>
        <source>filename cannot be read from a name</source>
        <translation>filename ne peut pas être lu d&apos;un nom</translation>
    </message>
    <message>
        <source>cannot write the tag</source>
        <translation>impossible d&apos;écrire l&apos;étiquette</translation>
    </message>
    <message>
        <source>the written copy fails the check</source>
        <translation>la copie écrite échoue à la vérification</translation>
    </message>
    <message>
        <source>the file changed meanwhile</source>
        <translation>le fichier a changé entre-temps</translation>
    </message>
    <message>
        <source>cannot open the copy for writing</source>
        <translation>impossible d&apos;ouvrir la copie en écriture</translation>
    </message>
    <message>
        <source>TagLib cannot save the ID3v2 tag</source>
        <translation>TagLib ne peut pas enregistrer l&apos;étiquette ID3v2</translation>
    </message>
    <message>
        <source>TagLib failed to write the tag</source>
        <translation>TagLib n&apos;a pas pu écrire l&apos;étiquette</translation>
    </message>
</context>
<context>
    <name>brimsel::TBatchRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>File %1 of %2:
%3</source>
        <translation>Fichier %1 sur %2:
%3</translation>
    </message>
    <message>
        <source>cannot write the journal %1; nothing was changed</source>
        <translation>impossible d&apos;écrire le journal %1; rien n&apos;a été modifié</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 et %2 autres dossiers</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo the batch of %1 in %2 (%3)?</source>
        <translation>Annuler le lot de %1 dans %2 (%3) ?</translation>
    </message>
    <message>
        <source>This batch was made by the command line (%1).</source>
        <translation>Ce lot vient de la ligne de commande (%1).</translation>
    </message>
    <message>
        <source>This batch was made by another program or an earlier version.</source>
        <translation>Ce lot vient d&apos;un autre programme ou d&apos;une version antérieure.</translation>
    </message>
    <message>
        <source>It belongs to another folder, not to %1.</source>
        <translation>Il appartient à un autre dossier, pas à %1.</translation>
    </message>
    <message>
        <source>Part of it was undone already: %1 of %2 steps are left.</source>
        <translation>Une partie a déjà été annulée: il reste %1 étapes sur %2.</translation>
    </message>
</context>
<context>
    <name>brimsel::TConflictDialog</name>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Tout remplacer</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Tout ignorer</translation>
    </message>
    <message>
        <source>A file named
%1
already exists in the folder %2.

File to rename: %3</source>
        <translation>Un fichier nommé
%1
existe déjà dans le dossier %2.

Fichier à renommer: %3</translation>
    </message>
    <message>
        <source>The existing file has the same audio.</source>
        <translation>Le fichier existant contient le même audio.</translation>
    </message>
</context>
<context>
    <name>brimsel::TDestinationEdit</name>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Playlists folder</source>
        <translation>Dossier des listes</translation>
    </message>
    <message>
        <source>Choose the playlists folder</source>
        <translation>Choisir le dossier des listes</translation>
    </message>
    <message>
        <source>The playlists folder %1 is not a full path</source>
        <translation>Le dossier des listes %1 n’est pas un chemin complet</translation>
    </message>
    <message>
        <source>The playlists folder %1 does not exist</source>
        <translation>Le dossier des listes %1 n’existe pas</translation>
    </message>
    <message>
        <source>With companion files: the playlists and cue sheets of this folder (and its sub-folders) follow the files the batch moves</source>
        <translation>Avec les fichiers compagnons: les listes et feuilles cue de ce dossier (et de ses sous-dossiers) suivent les fichiers que le lot déplace</translation>
    </message>
    <message>
        <source>each file&apos;s own folder</source>
        <translation>le dossier de chaque fichier</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Choose the destination folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>The destination %1 is not a full path</source>
        <translation>La destination %1 n&apos;est pas un chemin complet</translation>
    </message>
    <message>
        <source>The destination folder %1 does not exist</source>
        <translation>Le dossier de destination %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>Where the pattern&apos;s path starts; empty: in each file&apos;s own folder</source>
        <translation>Où commence le chemin du modèle; vide: dans le dossier de chaque fichier</translation>
    </message>
</context>
<context>
    <name>brimsel::TDriveComboBox</name>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Home folder</source>
        <translation>Dossier personnel</translation>
    </message>
</context>
<context>
    <name>brimsel::TFileListBox</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
</context>
<context>
    <name>brimsel::TFrm_Dorvane</name>
    <message>
        <source>Playlists folder:</source>
        <translation>Dossier des listes:</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>Le modèle ne peut pas être lu au caractère %1: %2</translation>
    </message>
    <message>
        <source>Naming pattern: fields between %, such as %artist%, %title%, %album%, %track:2%; [optional parts]; / between folders</source>
        <translation>Modèle de nom: des champs entre %, comme %artist%, %title%, %album%, %track:2%; [parties facultatives]; / entre les dossiers</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Regarder dans:</translation>
    </message>
    <message>
        <source>Separate by Genre</source>
        <translation>Séparer par genre</translation>
    </message>
    <message>
        <source>Keep original file</source>
        <translation>Garder l&apos;original</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Modèle:</translation>
    </message>
    <message>
        <source>&amp;All formats</source>
        <translation>&amp;Tous les formats</translation>
    </message>
    <message>
        <source>List and rename FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV and more besides MP3 files</source>
        <translation>Lister et renommer les fichiers FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV et d&apos;autres en plus des MP3</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destination:</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Historique…</translation>
    </message>
    <message>
        <source>Move companion files</source>
        <translation>Déplacer les fichiers compagnons</translation>
    </message>
    <message>
        <source>Remove emptied folders</source>
        <translation>Supprimer les dossiers vidés</translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation>Tout convertir</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir la sélection</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Show or Hide Folders</source>
        <translation>Afficher ou masquer les dossiers</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>The drive whose folders the folder list shows</source>
        <translation>Le lecteur dont la liste des dossiers montre les dossiers</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>The folders of the current path; open one to list its files (F5 hides them)</source>
        <translation>Les dossiers du chemin actuel; ouvrez-en un pour lister ses fichiers (F5 les masque)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>The audio files of the folder and what the batch would do with each</source>
        <translation>Les fichiers audio du dossier et ce que le lot ferait de chacun</translation>
    </message>
    <message>
        <source>Put each file into a folder named after its genre</source>
        <translation>Mettre chaque fichier dans un dossier au nom de son genre</translation>
    </message>
    <message>
        <source>Copy each file to its new name and keep the original</source>
        <translation>Copier chaque fichier sous son nouveau nom et garder l&apos;original</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Covers, lyrics, cue sheets, artwork folders and playlists go with their tracks</source>
        <translation>Pochettes, paroles, fichiers cue, dossiers d&apos;illustrations et listes de lecture suivent leurs pistes</translation>
    </message>
    <message>
        <source>After the batch, remove the folders it left empty (never the folder shown nor the destination)</source>
        <translation>Après le lot, supprimer les dossiers qu&apos;il a vidés (jamais le dossier affiché ni la destination)</translation>
    </message>
    <message>
        <source>The recent batches, with their steps; undo any of them (%1)</source>
        <translation>Les lots récents, avec leurs étapes; annulez n&apos;importe lequel (%1)</translation>
    </message>
    <message>
        <source>Rename every file of the list</source>
        <translation>Renommer tous les fichiers de la liste</translation>
    </message>
    <message>
        <source>Rename the selected files</source>
        <translation>Renommer les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Tags from Names…</source>
        <translation>Étiquettes du nom…</translation>
    </message>
    <message>
        <source>Fill the empty tags of the selected files (all listed files when none is selected) from their names (%1)</source>
        <translation>Remplir les étiquettes vides des fichiers sélectionnés (de tous les fichiers listés si aucun n&apos;est sélectionné) d&apos;après leurs noms (%1)</translation>
    </message>
    <message>
        <source>Move duplicates to the trash</source>
        <translation>Mettre les doublons à la corbeille</translation>
    </message>
    <message>
        <source>A file whose audio the destination folder already holds, or an earlier file of the batch brings there, goes to the trash instead of being renamed</source>
        <translation>Un fichier dont le dossier de destination a déjà l&apos;audio, ou qu&apos;un fichier précédent du lot y apporte, va à la corbeille au lieu d&apos;être renommé</translation>
    </message>
</context>
<context>
    <name>brimsel::THistoryDialog</name>
    <message>
        <source>move</source>
        <translation>déplacer</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copier</translation>
    </message>
    <message>
        <source>to the trash</source>
        <translation>à la corbeille</translation>
    </message>
    <message>
        <source>make folder</source>
        <translation>créer le dossier</translation>
    </message>
    <message>
        <source>remove folder</source>
        <translation>supprimer le dossier</translation>
    </message>
    <message>
        <source>rewrite</source>
        <translation>réécrire</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 et %2 autres dossiers</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Étape</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Vers</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Batches</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>The recent batches, latest first</source>
        <translation>Les lots récents, le plus récent d&apos;abord</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Étapes</translation>
    </message>
    <message>
        <source>The steps of the selected batch that are left to undo, latest first</source>
        <translation>Les étapes du lot sélectionné qui restent à annuler, la plus récente d&apos;abord</translation>
    </message>
    <message>
        <source>Undo the selected batch</source>
        <translation>Annuler le lot sélectionné</translation>
    </message>
    <message>
        <source>Close the history</source>
        <translation>Fermer l&apos;historique</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>done</source>
        <translation>fait</translation>
    </message>
    <message>
        <source>partly undone (%1 of %2 steps)</source>
        <translation>annulé en partie (%1 étapes sur %2)</translation>
    </message>
    <message>
        <source>undone</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>never made</source>
        <translation>jamais fait</translation>
    </message>
    <message>
        <source>can be undone</source>
        <translation>peut être annulé</translation>
    </message>
    <message>
        <source>Nothing of this batch is left to undo.</source>
        <translation>Il ne reste rien de ce lot à annuler.</translation>
    </message>
    <message>
        <source>Cannot undo this batch: %1</source>
        <translation>Impossible d&apos;annuler ce lot: %1</translation>
    </message>
    <message>
        <source>write tags</source>
        <translation>écrire les étiquettes</translation>
    </message>
    <message>
        <source>duplicate to the trash</source>
        <translation>doublon à la corbeille</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>doublon de %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TPreviewModel</name>
    <message numerus="yes">
        <source>+ %n companion file(s)</source>
        <translation>
            <numerusform>+ %n fichier compagnon</numerusform>
            <numerusform>+ %n fichiers compagnons</numerusform>
        </translation>
    </message>
    <message>
        <source>companion files</source>
        <translation>fichiers compagnons</translation>
    </message>
    <message>
        <source>kept: %1</source>
        <translation>gardés: %1</translation>
    </message>
    <message numerus="yes">
        <source>playlist: %n entries rewritten</source>
        <translation>
            <numerusform>liste: %n entrée réécrite</numerusform>
            <numerusform>liste: %n entrées réécrites</numerusform>
        </translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>échoue: %1</translation>
    </message>
    <message>
        <source>playlist left alone: %1</source>
        <translation>liste laissée telle quelle: %1</translation>
    </message>
    <message>
        <source>copy: %1</source>
        <translation>copie: %1</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>inchangé</translation>
    </message>
    <message>
        <source>conflict: %1 (%2)</source>
        <translation>conflit: %1 (%2)</translation>
    </message>
    <message>
        <source>skip: %1</source>
        <translation>ignoré: %1</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>doublon de %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TTagsFromNamesDialog</name>
    <message>
        <source>Artist</source>
        <translation>Artiste</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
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
        <translation>Compositeur</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Artiste de l&apos;album</translation>
    </message>
    <message>
        <source>Disc</source>
        <translation>Disque</translation>
    </message>
    <message>
        <source>Discs</source>
        <translation>Disques</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Tags from Names</source>
        <translation>Étiquettes du nom</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Modèle:</translation>
    </message>
    <message>
        <source>Overwrite filled fields</source>
        <translation>Remplacer les champs remplis</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Replace the values the tags hold with those the names give; otherwise only empty fields are filled</source>
        <translation>Remplacer les valeurs des étiquettes par celles que donnent les noms; sinon seuls les champs vides sont remplis</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Étiquettes</translation>
    </message>
    <message>
        <source>The values each file would get from its name, or why it gets none</source>
        <translation>Les valeurs que chaque fichier recevrait de son nom, ou pourquoi il n&apos;en reçoit aucune</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Write the tags to the files as one batch that History can undo</source>
        <translation>Écrire les étiquettes dans les fichiers en un lot que l&apos;Historique peut annuler</translation>
    </message>
    <message>
        <source>Close without writing</source>
        <translation>Fermer sans écrire</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>Le modèle ne peut pas être lu au caractère %1: %2</translation>
    </message>
    <message>
        <source>How the names read: fields between %, such as %artist%, %title%, %track%; %ignore% for text to pass over; [optional parts]; / between folders</source>
        <translation>Comment les noms se lisent: des champs entre %, comme %artist%, %title%, %track%; %ignore% pour du texte à sauter; [parties facultatives]; / entre les dossiers</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
</TS>

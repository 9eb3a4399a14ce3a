<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>TBatchSummary</name>
    <message numerus="yes">
        <source>%n renamed</source>
        <translation>
            <numerusform>%n renombrado</numerusform>
            <numerusform>%n renombrados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copied</source>
        <translation>
            <numerusform>%n copiado</numerusform>
            <numerusform>%n copiados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged</source>
        <translation>
            <numerusform>%n sin cambios</numerusform>
            <numerusform>%n sin cambios</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n omitido</numerusform>
            <numerusform>%n omitidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n con error</numerusform>
            <numerusform>%n con error</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Con error</translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) moved</source>
        <translation>
            <numerusform>%n archivo acompañante movido</numerusform>
            <numerusform>%n archivos acompañantes movidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) copied</source>
        <translation>
            <numerusform>%n archivo acompañante copiado</numerusform>
            <numerusform>%n archivos acompañantes copiados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) unchanged</source>
        <translation>
            <numerusform>%n archivo acompañante sin cambios</numerusform>
            <numerusform>%n archivos acompañantes sin cambios</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) skipped</source>
        <translation>
            <numerusform>%n archivo acompañante omitido</numerusform>
            <numerusform>%n archivos acompañantes omitidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) failed</source>
        <translation>
            <numerusform>%n archivo acompañante con error</numerusform>
            <numerusform>%n archivos acompañantes con error</numerusform>
        </translation>
    </message>
    <message>
        <source>Not undone</source>
        <translation>No deshecho</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nada que deshacer</translation>
    </message>
    <message>
        <source>Undone: %1, %2</source>
        <translation>Deshecho: %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n step(s) undone</source>
        <translation>
            <numerusform>%n paso deshecho</numerusform>
            <numerusform>%n pasos deshechos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not undone</source>
        <translation>
            <numerusform>%n no deshecho</numerusform>
            <numerusform>%n no deshechos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlist(s) rewritten</source>
        <translation>
            <numerusform>%n lista de reproducción reescrita</numerusform>
            <numerusform>%n listas de reproducción reescritas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n emptied folder(s) removed</source>
        <translation>
            <numerusform>%n carpeta vaciada eliminada</numerusform>
            <numerusform>%n carpetas vaciadas eliminadas</numerusform>
        </translation>
    </message>
    <message>
        <source> (cancelled)</source>
        <translation> (cancelado)</translation>
    </message>
    <message>
        <source> (interrupted by an error)</source>
        <translation> (interrumpido por un error)</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n tagged</source>
        <translation>
            <numerusform>%n etiquetado</numerusform>
            <numerusform>%n etiquetados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) trashed</source>
        <translation>
            <numerusform>%n duplicado a la papelera</numerusform>
            <numerusform>%n duplicados a la papelera</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) left in place</source>
        <translation>
            <numerusform>%n duplicado dejado en su sitio</numerusform>
            <numerusform>%n duplicados dejados en su sitio</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCoreReasons</name>
    <message>
        <source>empty path</source>
        <translation>ruta vacía</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>permission denied: the file may not be read</source>
        <translation>permiso denegado: el archivo no puede leerse</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>the file is too short to hold an MPEG audio stream</source>
        <translation>el archivo es demasiado corto para contener un flujo de audio MPEG</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>no se puede leer el archivo</translation>
    </message>
    <message>
        <source>no valid MPEG audio stream</source>
        <translation>ningún flujo de audio MPEG válido</translation>
    </message>
    <message>
        <source>cannot read the ID3v2 tag</source>
        <translation>no se puede leer la etiqueta ID3v2</translation>
    </message>
    <message>
        <source>no ID3 tag</source>
        <translation>sin etiqueta ID3</translation>
    </message>
    <message>
        <source>no current folder</source>
        <translation>ninguna carpeta actual</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist</source>
        <translation>la etiqueta ID3v2 no tiene título ni artista</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used</source>
        <translation>la etiqueta ID3v2 no tiene título ni artista; no se usó la etiqueta ID3v1</translation>
    </message>
    <message>
        <source>the ID3v1 tag has neither title nor artist</source>
        <translation>la etiqueta ID3v1 no tiene título ni artista</translation>
    </message>
    <message>
        <source>the tag has neither title nor artist</source>
        <translation>la etiqueta no tiene título ni artista</translation>
    </message>
    <message>
        <source>the pattern gives the file an empty name</source>
        <translation>el patrón da al archivo un nombre vacío</translation>
    </message>
    <message>
        <source>the extension leaves no room for a name</source>
        <translation>la extensión no deja espacio para un nombre</translation>
    </message>
    <message>
        <source>already named after its tags</source>
        <translation>ya tiene el nombre de sus etiquetas</translation>
    </message>
    <message>
        <source>cannot create the genre folder</source>
        <translation>no se puede crear la carpeta del género</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>no se puede crear la carpeta</translation>
    </message>
    <message>
        <source>unrecognised format</source>
        <translation>formato no reconocido</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>archivo vacío</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>no se puede abrir el archivo</translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation>dañado o incompleto</translation>
    </message>
    <message>
        <source>no audio properties</source>
        <translation>sin propiedades de audio</translation>
    </message>
    <message>
        <source>zero length</source>
        <translation>duración cero</translation>
    </message>
    <message>
        <source>zero sample rate</source>
        <translation>frecuencia de muestreo cero</translation>
    </message>
    <message>
        <source>the new name is taken</source>
        <translation>el nombre nuevo ya está en uso</translation>
    </message>
    <message>
        <source>a folder has the name</source>
        <translation>una carpeta tiene ese nombre</translation>
    </message>
    <message>
        <source>the journal cannot take the step; nothing was done</source>
        <translation>el diario no puede registrar el paso; no se hizo nada</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrumpido</translation>
    </message>
    <message>
        <source>cannot change the letter case</source>
        <translation>no se pueden cambiar mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>destination keeps being taken</source>
        <translation>el nombre nuevo sigue ocupándose</translation>
    </message>
    <message>
        <source>the new name is the file itself</source>
        <translation>el nombre nuevo es el del propio archivo</translation>
    </message>
    <message>
        <source>cannot move the existing file to the trash</source>
        <translation>no se puede mover el archivo existente a la papelera</translation>
    </message>
    <message>
        <source>not recorded in the journal</source>
        <translation>no registrado en el diario</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>the folder is missing</source>
        <translation>la carpeta no existe</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>only regular files can be moved to another file system</source>
        <translation>solo los archivos normales pueden moverse a otro sistema de archivos</translation>
    </message>
    <message>
        <source>cannot remove the original file</source>
        <translation>no se puede eliminar el archivo original</translation>
    </message>
    <message>
        <source>unsafe trash folder</source>
        <translation>carpeta de papelera insegura</translation>
    </message>
    <message>
        <source>nothing to move to the trash</source>
        <translation>nada que mover a la papelera</translation>
    </message>
    <message>
        <source>no usable trash on this file system</source>
        <translation>ninguna papelera utilizable en este sistema de archivos</translation>
    </message>
    <message>
        <source>not on the trash&apos;s file system</source>
        <translation>fuera del sistema de archivos de la papelera</translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation>la papelera está en otro sistema de archivos</translation>
    </message>
    <message>
        <source>no free name in the trash</source>
        <translation>ningún nombre libre en la papelera</translation>
    </message>
    <message>
        <source>no longer there</source>
        <translation>ya no está</translation>
    </message>
    <message>
        <source>changed since</source>
        <translation>modificado desde entonces</translation>
    </message>
    <message>
        <source>the name is taken</source>
        <translation>el nombre ya está en uso</translation>
    </message>
    <message>
        <source>cannot move the copy to the trash</source>
        <translation>no se puede mover la copia a la papelera</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>la carpeta no está vacía</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permiso denegado</translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation>operación no permitida</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>no existe el archivo o la carpeta</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation>no queda espacio en el dispositivo</translation>
    </message>
    <message>
        <source>disk quota exceeded</source>
        <translation>cuota de disco superada</translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation>sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>nombre demasiado largo</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>error de entrada/salida</translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation>demasiados niveles de enlaces simbólicos</translation>
    </message>
    <message>
        <source>a [ without its ]</source>
        <translation>un [ sin su ]</translation>
    </message>
    <message>
        <source>a ] without its [</source>
        <translation>un ] sin su [</translation>
    </message>
    <message>
        <source>a % without its closing %</source>
        <translation>un % sin el % que lo cierra</translation>
    </message>
    <message>
        <source>a \ at the end escapes nothing</source>
        <translation>un \ al final no escapa nada</translation>
    </message>
    <message>
        <source>an empty %% names no field</source>
        <translation>un %% vacío no nombra ningún campo</translation>
    </message>
    <message>
        <source>the width after : must be one digit from 1 to 9</source>
        <translation>el ancho después de : debe ser un dígito de 1 a 9</translation>
    </message>
    <message>
        <source>a field name is missing</source>
        <translation>falta el nombre de un campo</translation>
    </message>
    <message>
        <source>not valid UTF-8</source>
        <translation>no es UTF-8 válido</translation>
    </message>
    <message>
        <source>a new name cannot be written in Windows-1252</source>
        <translation>un nombre nuevo no se puede escribir en Windows-1252</translation>
    </message>
    <message>
        <source>a new name cannot be written in a cue sheet</source>
        <translation>un nombre nuevo no se puede escribir en una hoja cue</translation>
    </message>
    <message>
        <source>cannot move the old file to the trash</source>
        <translation>no se puede mover el archivo antiguo a la papelera</translation>
    </message>
    <message>
        <source>the name was taken meanwhile</source>
        <translation>el nombre se ocupó mientras tanto</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last two of a list</comment>
        <translation>%1 o %2</translation>
    </message>
    <message>
        <source>a width from %1 to %2, %3</source>
        <translation>un ancho de %1 a %2, %3</translation>
    </message>
    <message>
        <source>a modifier is missing after : (%1)</source>
        <translation>falta un modificador después de : (%1)</translation>
    </message>
    <message>
        <source>unknown modifier %1 (%2)</source>
        <translation>modificador desconocido %1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) of the folder stay(s)</source>
        <translation>
            <numerusform>%n pista de la carpeta se queda</numerusform>
            <numerusform>%n pistas de la carpeta se quedan</numerusform>
        </translation>
    </message>
    <message>
        <source>the folder&apos;s tracks go to %1 folders</source>
        <translation>las pistas de la carpeta van a %1 carpetas</translation>
    </message>
    <message>
        <source>a later batch, %1, moved the same files (%2); undo it first</source>
        <translation>un lote posterior, %1, movió los mismos archivos (%2); deshágalo primero</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>campo desconocido %1</translation>
    </message>
    <message>
        <source>%1 file</source>
        <comment>a file of the audio format %1</comment>
        <translation>archivo %1</translation>
    </message>
    <message>
        <source>the name does not match the pattern</source>
        <translation>el nombre no coincide con el patrón</translation>
    </message>
    <message>
        <source>the tags already hold every value the name gives</source>
        <translation>las etiquetas ya tienen todos los valores que da el nombre</translation>
    </message>
    <message>
        <source>a / inside [...] cannot be read from a name</source>
        <translation>una / dentro de [...] no puede leerse de un nombre</translation>
    </message>
    <message>
        <source>a name is read into one field, not several</source>
        <translation>un nombre se lee en un solo campo, no en varios</translation>
    </message>
    <message>
        <source>a name is read without modifiers</source>
        <translation>un nombre se lee sin modificadores</translation>
    </message>
    <message>
        <source>filename cannot be read from a name</source>
        <translation>filename no puede leerse de un nombre</translation>
    </message>
    <message>
        <source>cannot write the tag</source>
        <translation>no se puede escribir la etiqueta</translation>
    </message>
    <message>
        <source>the written copy fails the check</source>
        <translation>la copia escrita no pasa la comprobación</translation>
    </message>
    <message>
        <source>the file changed meanwhile</source>
        <translation>el archivo cambió mientras tanto</translation>
    </message>
    <message>
        <source>cannot open the copy for writing</source>
        <translation>no se puede abrir la copia para escribir</translation>
    </message>
    <message>
        <source>TagLib cannot save the ID3v2 tag</source>
        <translation>TagLib no puede guardar la etiqueta ID3v2</translation>
    </message>
    <message>
        <source>TagLib failed to write the tag</source>
        <translation>TagLib no pudo escribir la etiqueta</translation>
    </message>
</context>
<context>
    <name>brimsel::TBatchRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>File %1 of %2:
%3</source>
        <translation>Archivo %1 de %2:
%3</translation>
    </message>
    <message>
        <source>cannot write the journal %1; nothing was changed</source>
        <translation>no se puede escribir el diario %1; no se cambió nada</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>error desconocido</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 y %2 carpetas más</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n archivo</numerusform>
            <numerusform>%n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo the batch of %1 in %2 (%3)?</source>
        <translation>¿Deshacer el lote de %1 en %2 (%3)?</translation>
    </message>
    <message>
        <source>This batch was made by the command line (%1).</source>
        <translation>Este lote lo hizo la línea de órdenes (%1).</translation>
    </message>
    <message>
        <source>This batch was made by another program or an earlier version.</source>
        <translation>Este lote lo hizo otro programa o una versión anterior.</translation>
    </message>
    <message>
        <source>It belongs to another folder, not to %1.</source>
        <translation>Pertenece a otra carpeta, no a %1.</translation>
    </message>
    <message>
        <source>Part of it was undone already: %1 of %2 steps are left.</source>
        <translation>Una parte ya se deshizo: quedan %1 de %2 pasos.</translation>
    </message>
</context>
<context>
    <name>brimsel::TConflictDialog</name>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Reemplazar todos</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Omitir todos</translation>
    </message>
    <message>
        <source>A file named
%1
already exists in the folder %2.

File to rename: %3</source>
        <translation>Ya existe un archivo llamado
%1
en la carpeta %2.

Archivo a renombrar: %3</translation>
    </message>
    <message>
        <source>The existing file has the same audio.</source>
        <translation>El archivo existente tiene el mismo audio.</translation>
    </message>
</context>
<context>
    <name>brimsel::TDestinationEdit</name>
    <message>
        <source>none</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>Playlists folder</source>
        <translation>Carpeta de listas</translation>
    </message>
    <message>
        <source>Choose the playlists folder</source>
        <translation>Elegir la carpeta de listas</translation>
    </message>
    <message>
        <source>The playlists folder %1 is not a full path</source>
        <translation>La carpeta de listas %1 no es una ruta completa</translation>
    </message>
    <message>
        <source>The playlists folder %1 does not exist</source>
        <translation>La carpeta de listas %1 no existe</translation>
    </message>
    <message>
        <source>With companion files: the playlists and cue sheets of this folder (and its sub-folders) follow the files the batch moves</source>
        <translation>Con archivos acompañantes: las listas y hojas cue de esta carpeta (y sus subcarpetas) siguen a los archivos que mueve el lote</translation>
    </message>
    <message>
        <source>each file&apos;s own folder</source>
        <translation>la propia carpeta de cada archivo</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Choose the destination folder</source>
        <translation>Elegir la carpeta de destino</translation>
    </message>
    <message>
        <source>The destination %1 is not a full path</source>
        <translation>El destino %1 no es una ruta completa</translation>
    </message>
    <message>
        <source>The destination folder %1 does not exist</source>
        <translation>La carpeta de destino %1 no existe</translation>
    </message>
    <message>
        <source>Where the pattern&apos;s path starts; empty: in each file&apos;s own folder</source>
        <translation>Donde empieza la ruta del patrón; vacío: en la propia carpeta de cada archivo</translation>
    </message>
</context>
<context>
    <name>brimsel::TDriveComboBox</name>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Home folder</source>
        <translation>Carpeta personal</translation>
    </message>
</context>
<context>
    <name>brimsel::TFileListBox</name>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
</context>
<context>
    <name>brimsel::TFrm_Dorvane</name>
    <message>
        <source>Playlists folder:</source>
        <translation>Carpeta de listas:</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>No se puede leer el patrón en el carácter %1: %2</translation>
    </message>
    <message>
        <source>Naming pattern: fields between %, such as %artist%, %title%, %album%, %track:2%; [optional parts]; / between folders</source>
        <translation>Patrón de nombres: campos entre %, como %artist%, %title%, %album%, %track:2%; [partes opcionales]; / entre carpetas</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Buscar en:</translation>
    </message>
    <message>
        <source>Separate by Genre</source>
        <translation>Separar por género</translation>
    </message>
    <message>
        <source>Keep original file</source>
        <translation>Conservar archivo original</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Patrón:</translation>
    </message>
    <message>
        <source>&amp;All formats</source>
        <translation>&amp;Todos los formatos</translation>
    </message>
    <message>
        <source>List and rename FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV and more besides MP3 files</source>
        <translation>Listar y renombrar archivos FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV y otros además de los MP3</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destino:</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Historial…</translation>
    </message>
    <message>
        <source>Move companion files</source>
        <translation>Llevar archivos acompañantes</translation>
    </message>
    <message>
        <source>Remove emptied folders</source>
        <translation>Eliminar carpetas vaciadas</translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation>Convertir todas</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir seleccionadas</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Show or Hide Folders</source>
        <translation>Mostrar u ocultar carpetas</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todas</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>The drive whose folders the folder list shows</source>
        <translation>La unidad cuyas carpetas muestra la lista de carpetas</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>The folders of the current path; open one to list its files (F5 hides them)</source>
        <translation>Las carpetas de la ruta actual; abra una para listar sus archivos (F5 las oculta)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>The audio files of the folder and what the batch would do with each</source>
        <translation>Los archivos de audio de la carpeta y lo que el lote haría con cada uno</translation>
    </message>
    <message>
        <source>Put each file into a folder named after its genre</source>
        <translation>Poner cada archivo en una carpeta con el nombre de su género</translation>
    </message>
    <message>
        <source>Copy each file to its new name and keep the original</source>
        <translation>Copiar cada archivo a su nombre nuevo y conservar el original</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Patrón</translation>
    </message>
    <message>
        <source>Covers, lyrics, cue sheets, artwork folders and playlists go with their tracks</source>
        <translation>Carátulas, letras, hojas cue, carpetas de arte y listas de reproducción acompañan a sus pistas</translation>
    </message>
    <message>
        <source>After the batch, remove the folders it left empty (never the folder shown nor the destination)</source>
        <translation>Tras el lote, eliminar las carpetas que dejó vacías (nunca la carpeta mostrada ni el destino)</translation>
    </message>
    <message>
        <source>The recent batches, with their steps; undo any of them (%1)</source>
        <translation>Los lotes recientes, con sus pasos; deshaga cualquiera de ellos (%1)</translation>
    </message>
    <message>
        <source>Rename every file of the list</source>
        <translation>Renombrar todos los archivos de la lista</translation>
    </message>
    <message>
        <source>Rename the selected files</source>
        <translation>Renombrar los archivos seleccionados</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Tags from Names…</source>
        <translation>Etiquetas del nombre…</translation>
    </message>
    <message>
        <source>Fill the empty tags of the selected files (all listed files when none is selected) from their names (%1)</source>
        <translation>Rellenar las etiquetas vacías de los archivos seleccionados (de todos los listados cuando no hay ninguno seleccionado) a partir de sus nombres (%1)</translation>
    </message>
    <message>
        <source>Move duplicates to the trash</source>
        <translation>Mover duplicados a la papelera</translation>
    </message>
    <message>
        <source>A file whose audio the destination folder already holds, or an earlier file of the batch brings there, goes to the trash instead of being renamed</source>
        <translation>Un archivo cuyo audio ya tiene la carpeta de destino, o que un archivo anterior del lote lleva allí, va a la papelera en vez de renombrarse</translation>
    </message>
</context>
<context>
    <name>brimsel::THistoryDialog</name>
    <message>
        <source>move</source>
        <translation>mover</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copiar</translation>
    </message>
    <message>
        <source>to the trash</source>
        <translation>a la papelera</translation>
    </message>
    <message>
        <source>make folder</source>
        <translation>crear carpeta</translation>
    </message>
    <message>
        <source>remove folder</source>
        <translation>eliminar carpeta</translation>
    </message>
    <message>
        <source>rewrite</source>
        <translation>reescribir</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 y %2 carpetas más</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Paso</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Batches</source>
        <translation>Lotes</translation>
    </message>
    <message>
        <source>The recent batches, latest first</source>
        <translation>Los lotes recientes, el más nuevo primero</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Pasos</translation>
    </message>
    <message>
        <source>The steps of the selected batch that are left to undo, latest first</source>
        <translation>Los pasos del lote seleccionado que quedan por deshacer, el más nuevo primero</translation>
    </message>
    <message>
        <source>Undo the selected batch</source>
        <translation>Deshacer el lote seleccionado</translation>
    </message>
    <message>
        <source>Close the history</source>
        <translation>Cerrar el historial</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>done</source>
        <translation>hecho</translation>
    </message>
    <message>
        <source>partly undone (%1 of %2 steps)</source>
        <translation>deshecho en parte (%1 de %2 pasos)</translation>
    </message>
    <message>
        <source>undone</source>
        <translation>deshecho</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <source>never made</source>
        <translation>nunca hecho</translation>
    </message>
    <message>
        <source>can be undone</source>
        <translation>se puede deshacer</translation>
    </message>
    <message>
        <source>Nothing of this batch is left to undo.</source>
        <translation>No queda nada de este lote por deshacer.</translation>
    </message>
    <message>
        <source>Cannot undo this batch: %1</source>
        <translation>No se puede deshacer este lote: %1</translation>
    </message>
    <message>
        <source>write tags</source>
        <translation>escribir etiquetas</translation>
    </message>
    <message>
        <source>duplicate to the trash</source>
        <translation>duplicado a la papelera</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>duplicado de %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TPreviewModel</name>
    <message numerus="yes">
        <source>+ %n companion file(s)</source>
        <translation>
            <numerusform>+ %n archivo acompañante</numerusform>
            <numerusform>+ %n archivos acompañantes</numerusform>
        </translation>
    </message>
    <message>
        <source>companion files</source>
        <translation>archivos acompañantes</translation>
    </message>
    <message>
        <source>kept: %1</source>
        <translation>conservados: %1</translation>
    </message>
    <message numerus="yes">
        <source>playlist: %n entries rewritten</source>
        <translation>
            <numerusform>lista: %n entrada reescrita</numerusform>
            <numerusform>lista: %n entradas reescritas</numerusform>
        </translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>falla: %1</translation>
    </message>
    <message>
        <source>playlist left alone: %1</source>
        <translation>lista sin tocar: %1</translation>
    </message>
    <message>
        <source>copy: %1</source>
        <translation>copia: %1</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>sin cambios</translation>
    </message>
    <message>
        <source>conflict: %1 (%2)</source>
        <translation>conflicto: %1 (%2)</translation>
    </message>
    <message>
        <source>skip: %1</source>
        <translation>omitido: %1</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>duplicado de %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TTagsFromNamesDialog</name>
    <message>
        <source>Artist</source>
        <translation>Artista</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Álbum</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Género</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Compositor</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Artista del álbum</translation>
    </message>
    <message>
        <source>Disc</source>
        <translation>Disco</translation>
    </message>
    <message>
        <source>Discs</source>
        <translation>Discos</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Pista</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistas</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Tags from Names</source>
        <translation>Etiquetas del nombre</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Patrón:</translation>
    </message>
    <message>
        <source>Overwrite filled fields</source>
        <translation>Sobrescribir campos rellenos</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Patrón</translation>
    </message>
    <message>
        <source>Replace the values the tags hold with those the names give; otherwise only empty fields are filled</source>
        <translation>Cambiar los valores que tienen las etiquetas por los que dan los nombres; si no, solo se rellenan los campos vacíos</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>The values each file would get from its name, or why it gets none</source>
        <translation>Los valores que cada archivo recibiría de su nombre, o por qué no recibe ninguno</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Write the tags to the files as one batch that History can undo</source>
        <translation>Escribir las etiquetas en los archivos como un lote que el Historial puede deshacer</translation>
    </message>
    <message>
        <source>Close without writing</source>
        <translation>Cerrar sin escribir</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>No se puede leer el patrón en el carácter %1: %2</translation>
    </message>
    <message>
        <source>How the names read: fields between %, such as %artist%, %title%, %track%; %ignore% for text to pass over; [optional parts]; / between folders</source>
        <translation>Cómo se leen los nombres: campos entre %, como %artist%, %title%, %track%; %ignore% para texto que se salta; [partes opcionales]; / entre carpetas</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
</context>
</TS>

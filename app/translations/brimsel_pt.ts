<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>TBatchSummary</name>
    <message numerus="yes">
        <source>%n renamed</source>
        <translation>
            <numerusform>%n renomeado</numerusform>
            <numerusform>%n renomeados</numerusform>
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
            <numerusform>%n inalterado</numerusform>
            <numerusform>%n inalterados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n ignorado</numerusform>
            <numerusform>%n ignorados</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignorado</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n com falha</numerusform>
            <numerusform>%n com falha</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falhou</translation>
    </message>
    <message>
        <source>Not undone</source>
        <translation>Não desfeito</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nada a desfazer</translation>
    </message>
    <message>
        <source>Undone: %1, %2</source>
        <translation>Desfeito: %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n step(s) undone</source>
        <translation>
            <numerusform>%n passo desfeito</numerusform>
            <numerusform>%n passos desfeitos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not undone</source>
        <translation>
            <numerusform>%n não desfeito</numerusform>
            <numerusform>%n não desfeitos</numerusform>
        </translation>
    </message>
    <message>
        <source> (cancelled)</source>
        <translation> (cancelado)</translation>
    </message>
    <message>
        <source> (interrupted by an error)</source>
        <translation> (interrompido por um erro)</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erro: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) moved</source>
        <translation>
            <numerusform>%n arquivo companheiro movido</numerusform>
            <numerusform>%n arquivos companheiros movidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) copied</source>
        <translation>
            <numerusform>%n arquivo companheiro copiado</numerusform>
            <numerusform>%n arquivos companheiros copiados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) unchanged</source>
        <translation>
            <numerusform>%n arquivo companheiro inalterado</numerusform>
            <numerusform>%n arquivos companheiros inalterados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) skipped</source>
        <translation>
            <numerusform>%n arquivo companheiro ignorado</numerusform>
            <numerusform>%n arquivos companheiros ignorados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n companion file(s) failed</source>
        <translation>
            <numerusform>%n arquivo companheiro com falha</numerusform>
            <numerusform>%n arquivos companheiros com falha</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlist(s) rewritten</source>
        <translation>
            <numerusform>%n lista de reprodução reescrita</numerusform>
            <numerusform>%n listas de reprodução reescritas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n emptied folder(s) removed</source>
        <translation>
            <numerusform>%n pasta esvaziada removida</numerusform>
            <numerusform>%n pastas esvaziadas removidas</numerusform>
        </translation>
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
            <numerusform>%n duplicata na lixeira</numerusform>
            <numerusform>%n duplicatas na lixeira</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) left in place</source>
        <translation>
            <numerusform>%n duplicata deixada no lugar</numerusform>
            <numerusform>%n duplicatas deixadas no lugar</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCoreReasons</name>
    <message>
        <source>empty path</source>
        <translation>caminho vazio</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>arquivo inexistente</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>não foi possível ler o arquivo</translation>
    </message>
    <message>
        <source>no valid MPEG audio stream</source>
        <translation>nenhum fluxo de áudio MPEG válido</translation>
    </message>
    <message>
        <source>cannot read the ID3v2 tag</source>
        <translation>não foi possível ler a etiqueta ID3v2</translation>
    </message>
    <message>
        <source>no ID3 tag</source>
        <translation>sem etiqueta ID3</translation>
    </message>
    <message>
        <source>no current folder</source>
        <translation>nenhuma pasta atual</translation>
    </message>
    <message>
        <source>the tag has neither title nor artist</source>
        <translation>a etiqueta não tem título nem artista</translation>
    </message>
    <message>
        <source>the extension leaves no room for a name</source>
        <translation>a extensão não deixa espaço para um nome</translation>
    </message>
    <message>
        <source>already named after its tags</source>
        <translation>já tem o nome das suas etiquetas</translation>
    </message>
    <message>
        <source>cannot create the genre folder</source>
        <translation>não foi possível criar a pasta do gênero</translation>
    </message>
    <message>
        <source>the new name is taken</source>
        <translation>o novo nome já está em uso</translation>
    </message>
    <message>
        <source>the new name is the file itself</source>
        <translation>o novo nome é o do próprio arquivo</translation>
    </message>
    <message>
        <source>cannot move the existing file to the trash</source>
        <translation>não foi possível mover o arquivo existente para a lixeira</translation>
    </message>
    <message>
        <source>not recorded in the journal</source>
        <translation>não registrado no diário</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>não é uma pasta</translation>
    </message>
    <message>
        <source>the folder is missing</source>
        <translation>a pasta não existe</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>o arquivo não existe</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>only regular files can be moved to another file system</source>
        <translation>só arquivos comuns podem ser movidos para outro sistema de arquivos</translation>
    </message>
    <message>
        <source>cannot remove the original file</source>
        <translation>não foi possível remover o arquivo original</translation>
    </message>
    <message>
        <source>unsafe trash folder</source>
        <translation>pasta de lixeira insegura</translation>
    </message>
    <message>
        <source>nothing to move to the trash</source>
        <translation>nada a mover para a lixeira</translation>
    </message>
    <message>
        <source>no usable trash on this file system</source>
        <translation>nenhuma lixeira utilizável neste sistema de arquivos</translation>
    </message>
    <message>
        <source>not on the trash&apos;s file system</source>
        <translation>fora do sistema de arquivos da lixeira</translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation>a lixeira está em outro sistema de arquivos</translation>
    </message>
    <message>
        <source>no free name in the trash</source>
        <translation>nenhum nome livre na lixeira</translation>
    </message>
    <message>
        <source>no longer there</source>
        <translation>não está mais lá</translation>
    </message>
    <message>
        <source>changed since</source>
        <translation>alterado desde então</translation>
    </message>
    <message>
        <source>the name is taken</source>
        <translation>o nome já está em uso</translation>
    </message>
    <message>
        <source>cannot move the copy to the trash</source>
        <translation>não foi possível mover a cópia para a lixeira</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>a pasta não está vazia</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permissão negada</translation>
    </message>
    <message>
        <source>operation not permitted</source>
        <translation>operação não permitida</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>arquivo ou pasta inexistente</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>é uma pasta</translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation>não há espaço livre no dispositivo</translation>
    </message>
    <message>
        <source>disk quota exceeded</source>
        <translation>cota de disco excedida</translation>
    </message>
    <message>
        <source>read-only file system</source>
        <translation>sistema de arquivos somente leitura</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>nome longo demais</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>erro de entrada/saída</translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation>níveis demais de ligações simbólicas</translation>
    </message>
    <message>
        <source>permission denied: the file may not be read</source>
        <translation>permissão negada: o arquivo não pode ser lido</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>o arquivo está vazio</translation>
    </message>
    <message>
        <source>the file is too short to hold an MPEG audio stream</source>
        <translation>o arquivo é curto demais para conter um fluxo de áudio MPEG</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist</source>
        <translation>a etiqueta ID3v2 não tem título nem artista</translation>
    </message>
    <message>
        <source>the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used</source>
        <translation>a etiqueta ID3v2 não tem título nem artista; a etiqueta ID3v1 não foi usada</translation>
    </message>
    <message>
        <source>the ID3v1 tag has neither title nor artist</source>
        <translation>a etiqueta ID3v1 não tem título nem artista</translation>
    </message>
    <message>
        <source>the pattern gives the file an empty name</source>
        <translation>o padrão dá ao arquivo um nome vazio</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>não foi possível criar a pasta</translation>
    </message>
    <message>
        <source>a folder has the name</source>
        <translation>uma pasta tem esse nome</translation>
    </message>
    <message>
        <source>the journal cannot take the step; nothing was done</source>
        <translation>o diário não pode registrar o passo; nada foi feito</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrompido</translation>
    </message>
    <message>
        <source>cannot change the letter case</source>
        <translation>não foi possível mudar maiúsculas e minúsculas</translation>
    </message>
    <message>
        <source>destination keeps being taken</source>
        <translation>o novo nome continua sendo tomado</translation>
    </message>
    <message>
        <source>unrecognised format</source>
        <translation>formato não reconhecido</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>arquivo vazio</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>não foi possível abrir o arquivo</translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation>danificado ou incompleto</translation>
    </message>
    <message>
        <source>no audio properties</source>
        <translation>sem propriedades de áudio</translation>
    </message>
    <message>
        <source>zero length</source>
        <translation>duração zero</translation>
    </message>
    <message>
        <source>zero sample rate</source>
        <translation>taxa de amostragem zero</translation>
    </message>
    <message>
        <source>a [ without its ]</source>
        <translation>um [ sem o seu ]</translation>
    </message>
    <message>
        <source>a ] without its [</source>
        <translation>um ] sem o seu [</translation>
    </message>
    <message>
        <source>a % without its closing %</source>
        <translation>um % sem o % que o fecha</translation>
    </message>
    <message>
        <source>a \ at the end escapes nothing</source>
        <translation>um \ no fim não escapa nada</translation>
    </message>
    <message>
        <source>an empty %% names no field</source>
        <translation>um %% vazio não nomeia campo algum</translation>
    </message>
    <message>
        <source>the width after : must be one digit from 1 to 9</source>
        <translation>a largura depois de : deve ser um dígito de 1 a 9</translation>
    </message>
    <message>
        <source>a field name is missing</source>
        <translation>falta o nome de um campo</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>campo desconhecido %1</translation>
    </message>
    <message>
        <source>%1 file</source>
        <comment>a file of the audio format %1</comment>
        <translation>arquivo %1</translation>
    </message>
    <message>
        <source>a later batch, %1, moved the same files (%2); undo it first</source>
        <translation>um lote posterior, %1, moveu os mesmos arquivos (%2); desfaça-o primeiro</translation>
    </message>
    <message>
        <source>not valid UTF-8</source>
        <translation>não é UTF-8 válido</translation>
    </message>
    <message>
        <source>a new name cannot be written in Windows-1252</source>
        <translation>um nome novo não pode ser escrito em Windows-1252</translation>
    </message>
    <message>
        <source>a new name cannot be written in a cue sheet</source>
        <translation>um nome novo não pode ser escrito numa folha de cue</translation>
    </message>
    <message>
        <source>cannot move the old file to the trash</source>
        <translation>não é possível mover o arquivo antigo para a lixeira</translation>
    </message>
    <message>
        <source>the name was taken meanwhile</source>
        <translation>o nome foi tomado nesse meio-tempo</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last two of a list</comment>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>a width from %1 to %2, %3</source>
        <translation>uma largura de %1 a %2, %3</translation>
    </message>
    <message>
        <source>a modifier is missing after : (%1)</source>
        <translation>falta um modificador depois de : (%1)</translation>
    </message>
    <message>
        <source>unknown modifier %1 (%2)</source>
        <translation>modificador desconhecido %1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) of the folder stay(s)</source>
        <translation>
            <numerusform>%n faixa da pasta fica</numerusform>
            <numerusform>%n faixas da pasta ficam</numerusform>
        </translation>
    </message>
    <message>
        <source>the folder&apos;s tracks go to %1 folders</source>
        <translation>as faixas da pasta vão para %1 pastas</translation>
    </message>
    <message>
        <source>the name does not match the pattern</source>
        <translation>o nome não corresponde ao padrão</translation>
    </message>
    <message>
        <source>the tags already hold every value the name gives</source>
        <translation>as etiquetas já têm todos os valores que o nome dá</translation>
    </message>
    <message>
        <source>a / inside [...] cannot be read from a name</source>
        <translation>uma / dentro de [...] não pode ser lida de um nome</translation>
    </message>
    <message>
        <source>a name is read into one field, not several</source>
        <translation>um nome é lido em um só campo, não em vários</translation>
    </message>
    <message>
        <source>a name is read without modifiers</source>
        <translation>um nome é lido sem modificadores</translation>
    </message>
    <message>
        <source>filename cannot be read from a name</source>
        <translation>filename não pode ser lido de um nome</translation>
    </message>
    <message>
        <source>cannot write the tag</source>
        <translation>não foi possível gravar a etiqueta</translation>
    </message>
    <message>
        <source>the written copy fails the check</source>
        <translation>a cópia gravada não passa na verificação</translation>
    </message>
    <message>
        <source>the file changed meanwhile</source>
        <translation>o arquivo mudou nesse meio-tempo</translation>
    </message>
    <message>
        <source>cannot open the copy for writing</source>
        <translation>não foi possível abrir a cópia para gravação</translation>
    </message>
    <message>
        <source>TagLib cannot save the ID3v2 tag</source>
        <translation>o TagLib não consegue salvar a etiqueta ID3v2</translation>
    </message>
    <message>
        <source>TagLib failed to write the tag</source>
        <translation>o TagLib não conseguiu gravar a etiqueta</translation>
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
        <translation>Arquivo %1 de %2:
%3</translation>
    </message>
    <message>
        <source>cannot write the journal %1; nothing was changed</source>
        <translation>não é possível gravar o diário %1; nada foi alterado</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erro desconhecido</translation>
    </message>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 e mais %2 pastas</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n arquivo</numerusform>
            <numerusform>%n arquivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo the batch of %1 in %2 (%3)?</source>
        <translation>Desfazer o lote de %1 em %2 (%3)?</translation>
    </message>
    <message>
        <source>This batch was made by the command line (%1).</source>
        <translation>Este lote foi feito pela linha de comando (%1).</translation>
    </message>
    <message>
        <source>This batch was made by another program or an earlier version.</source>
        <translation>Este lote foi feito por outro programa ou por uma versão anterior.</translation>
    </message>
    <message>
        <source>It belongs to another folder, not to %1.</source>
        <translation>Ele é de outra pasta, não de %1.</translation>
    </message>
    <message>
        <source>Part of it was undone already: %1 of %2 steps are left.</source>
        <translation>Uma parte já foi desfeita: restam %1 de %2 passos.</translation>
    </message>
</context>
<context>
    <name>brimsel::TConflictDialog</name>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Substituir todos</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Ignorar todos</translation>
    </message>
    <message>
        <source>A file named
%1
already exists in the folder %2.

File to rename: %3</source>
        <translation>Já existe um arquivo com o nome
%1
na pasta %2.

Arquivo a renomear: %3</translation>
    </message>
    <message>
        <source>The existing file has the same audio.</source>
        <translation>O arquivo existente tem o mesmo áudio.</translation>
    </message>
</context>
<context>
    <name>brimsel::TDestinationEdit</name>
    <message>
        <source>each file&apos;s own folder</source>
        <translation>a própria pasta de cada arquivo</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Choose the destination folder</source>
        <translation>Escolher a pasta de destino</translation>
    </message>
    <message>
        <source>The destination %1 is not a full path</source>
        <translation>O destino %1 não é um caminho completo</translation>
    </message>
    <message>
        <source>The destination folder %1 does not exist</source>
        <translation>A pasta de destino %1 não existe</translation>
    </message>
    <message>
        <source>Where the pattern&apos;s path starts; empty: in each file&apos;s own folder</source>
        <translation>Onde começa o caminho do padrão; vazio: na própria pasta de cada arquivo</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nenhuma</translation>
    </message>
    <message>
        <source>Playlists folder</source>
        <translation>Pasta de listas</translation>
    </message>
    <message>
        <source>Choose the playlists folder</source>
        <translation>Escolher a pasta de listas</translation>
    </message>
    <message>
        <source>The playlists folder %1 is not a full path</source>
        <translation>A pasta de listas %1 não é um caminho completo</translation>
    </message>
    <message>
        <source>The playlists folder %1 does not exist</source>
        <translation>A pasta de listas %1 não existe</translation>
    </message>
    <message>
        <source>With companion files: the playlists and cue sheets of this folder (and its sub-folders) follow the files the batch moves</source>
        <translation>Com os arquivos companheiros: as listas de reprodução e folhas cue desta pasta (e das suas subpastas) acompanham os arquivos que o lote move</translation>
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
        <translation>Pasta pessoal</translation>
    </message>
</context>
<context>
    <name>brimsel::TFileListBox</name>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
</context>
<context>
    <name>brimsel::TFrm_Dorvane</name>
    <message>
        <source>Look in:</source>
        <translation>Examinar:</translation>
    </message>
    <message>
        <source>Separate by Genre</source>
        <translation>Separar por Gênero</translation>
    </message>
    <message>
        <source>Keep original file</source>
        <translation>Manter arquivo original</translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation>Converter Todas</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Converter Selecionadas</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>Show or Hide Folders</source>
        <translation>Expande</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar Todas</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sim</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Não</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Padrão:</translation>
    </message>
    <message>
        <source>&amp;All formats</source>
        <translation>&amp;Todos os formatos</translation>
    </message>
    <message>
        <source>List and rename FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV and more besides MP3 files</source>
        <translation>Listar e renomear arquivos FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV e outros além dos MP3</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>O padrão não pode ser lido no caractere %1: %2</translation>
    </message>
    <message>
        <source>Naming pattern: fields between %, such as %artist%, %title%, %album%, %track:2%; [optional parts]; / between folders</source>
        <translation>Padrão de nomes: campos entre %, como %artist%, %title%, %album%, %track:2%; [partes opcionais]; / entre pastas</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destino:</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Histórico…</translation>
    </message>
    <message>
        <source>Move companion files</source>
        <translation>Levar arquivos companheiros</translation>
    </message>
    <message>
        <source>Remove emptied folders</source>
        <translation>Remover pastas esvaziadas</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>The drive whose folders the folder list shows</source>
        <translation>A unidade cujas pastas a lista de pastas mostra</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>The folders of the current path; open one to list its files (F5 hides them)</source>
        <translation>As pastas do caminho atual; abra uma para listar seus arquivos (F5 as oculta)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
    <message>
        <source>The audio files of the folder and what the batch would do with each</source>
        <translation>Os arquivos de áudio da pasta e o que o lote faria com cada um</translation>
    </message>
    <message>
        <source>Put each file into a folder named after its genre</source>
        <translation>Colocar cada arquivo numa pasta com o nome do seu gênero</translation>
    </message>
    <message>
        <source>Copy each file to its new name and keep the original</source>
        <translation>Copiar cada arquivo para o novo nome e manter o original</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Covers, lyrics, cue sheets, artwork folders and playlists go with their tracks</source>
        <translation>Capas, letras, folhas cue, pastas de arte e listas de reprodução acompanham suas faixas</translation>
    </message>
    <message>
        <source>After the batch, remove the folders it left empty (never the folder shown nor the destination)</source>
        <translation>Após o lote, remover as pastas que ele deixou vazias (nunca a pasta mostrada nem o destino)</translation>
    </message>
    <message>
        <source>The recent batches, with their steps; undo any of them (%1)</source>
        <translation>Os lotes recentes, com seus passos; desfaça qualquer um deles (%1)</translation>
    </message>
    <message>
        <source>Rename every file of the list</source>
        <translation>Renomear todos os arquivos da lista</translation>
    </message>
    <message>
        <source>Rename the selected files</source>
        <translation>Renomear os arquivos selecionados</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Fechar a janela</translation>
    </message>
    <message>
        <source>Playlists folder:</source>
        <translation>Pasta de listas:</translation>
    </message>
    <message>
        <source>Tags from Names…</source>
        <translation>Etiquetas pelo nome…</translation>
    </message>
    <message>
        <source>Fill the empty tags of the selected files (all listed files when none is selected) from their names (%1)</source>
        <translation>Preencher as etiquetas vazias dos arquivos selecionados (de todos os listados quando nenhum está selecionado) pelos seus nomes (%1)</translation>
    </message>
    <message>
        <source>Move duplicates to the trash</source>
        <translation>Mover duplicatas para a lixeira</translation>
    </message>
    <message>
        <source>A file whose audio the destination folder already holds, or an earlier file of the batch brings there, goes to the trash instead of being renamed</source>
        <translation>Um arquivo cujo áudio a pasta de destino já tem, ou que um arquivo anterior do lote leva para lá, vai para a lixeira em vez de ser renomeado</translation>
    </message>
</context>
<context>
    <name>brimsel::THistoryDialog</name>
    <message>
        <source>%1 and %2 more folders</source>
        <translation>%1 e mais %2 pastas</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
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
        <translation>Pastas</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Passo</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Batches</source>
        <translation>Lotes</translation>
    </message>
    <message>
        <source>The recent batches, latest first</source>
        <translation>Os lotes recentes, o mais novo primeiro</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Passos</translation>
    </message>
    <message>
        <source>The steps of the selected batch that are left to undo, latest first</source>
        <translation>Os passos do lote selecionado que faltam desfazer, o mais novo primeiro</translation>
    </message>
    <message>
        <source>Undo the selected batch</source>
        <translation>Desfazer o lote selecionado</translation>
    </message>
    <message>
        <source>Close the history</source>
        <translation>Fechar o histórico</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>done</source>
        <translation>feito</translation>
    </message>
    <message>
        <source>partly undone (%1 of %2 steps)</source>
        <translation>desfeito em parte (%1 de %2 passos)</translation>
    </message>
    <message>
        <source>undone</source>
        <translation>desfeito</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconhecido</translation>
    </message>
    <message>
        <source>never made</source>
        <translation>nunca feito</translation>
    </message>
    <message>
        <source>can be undone</source>
        <translation>pode ser desfeito</translation>
    </message>
    <message>
        <source>Nothing of this batch is left to undo.</source>
        <translation>Nada deste lote falta desfazer.</translation>
    </message>
    <message>
        <source>Cannot undo this batch: %1</source>
        <translation>Não é possível desfazer este lote: %1</translation>
    </message>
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
        <translation>para a lixeira</translation>
    </message>
    <message>
        <source>make folder</source>
        <translation>criar pasta</translation>
    </message>
    <message>
        <source>remove folder</source>
        <translation>remover pasta</translation>
    </message>
    <message>
        <source>rewrite</source>
        <translation>reescrever</translation>
    </message>
    <message>
        <source>write tags</source>
        <translation>gravar etiquetas</translation>
    </message>
    <message>
        <source>duplicate to the trash</source>
        <translation>duplicata para a lixeira</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>duplicata de %1</translation>
    </message>
</context>
<context>
    <name>brimsel::TPreviewModel</name>
    <message>
        <source>copy: %1</source>
        <translation>cópia: %1</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>inalterado</translation>
    </message>
    <message>
        <source>conflict: %1 (%2)</source>
        <translation>conflito: %1 (%2)</translation>
    </message>
    <message>
        <source>skip: %1</source>
        <translation>ignorado: %1</translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>falha: %1</translation>
    </message>
    <message numerus="yes">
        <source>+ %n companion file(s)</source>
        <translation>
            <numerusform>+ %n arquivo companheiro</numerusform>
            <numerusform>+ %n arquivos companheiros</numerusform>
        </translation>
    </message>
    <message>
        <source>companion files</source>
        <translation>arquivos companheiros</translation>
    </message>
    <message>
        <source>kept: %1</source>
        <translation>mantidos: %1</translation>
    </message>
    <message numerus="yes">
        <source>playlist: %n entries rewritten</source>
        <translation>
            <numerusform>lista: %n entrada reescrita</numerusform>
            <numerusform>lista: %n entradas reescritas</numerusform>
        </translation>
    </message>
    <message>
        <source>playlist left alone: %1</source>
        <translation>lista deixada como está: %1</translation>
    </message>
    <message>
        <source>duplicate of %1</source>
        <translation>duplicata de %1</translation>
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
        <translation>Gênero</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Compositor</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Ano</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Artista do álbum</translation>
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
        <translation>Faixa</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Faixas</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>Tags from Names</source>
        <translation>Etiquetas pelo nome</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Padrão:</translation>
    </message>
    <message>
        <source>Overwrite filled fields</source>
        <translation>Substituir campos preenchidos</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Replace the values the tags hold with those the names give; otherwise only empty fields are filled</source>
        <translation>Trocar os valores que as etiquetas têm pelos que os nomes dão; senão só os campos vazios são preenchidos</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>The values each file would get from its name, or why it gets none</source>
        <translation>Os valores que cada arquivo receberia do seu nome, ou por que não recebe nenhum</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Write the tags to the files as one batch that History can undo</source>
        <translation>Gravar as etiquetas nos arquivos como um lote que o Histórico pode desfazer</translation>
    </message>
    <message>
        <source>Close without writing</source>
        <translation>Fechar sem gravar</translation>
    </message>
    <message>
        <source>The pattern cannot be read at character %1: %2</source>
        <translation>O padrão não pode ser lido no caractere %1: %2</translation>
    </message>
    <message>
        <source>How the names read: fields between %, such as %artist%, %title%, %track%; %ignore% for text to pass over; [optional parts]; / between folders</source>
        <translation>Como os nomes são lidos: campos entre %, como %artist%, %title%, %track%; %ignore% para texto a pular; [partes opcionais]; / entre pastas</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
</context>
</TS>

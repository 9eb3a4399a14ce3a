#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/DestinationEdit.h"
#include "app/DirectoryListBox.h"
#include "app/DriveComboBox.h"
#include "app/FileListBox.h"

namespace brimsel {

// The main window's form: its components with their names, the layout of the top strip, the
// lists on their splitter and the bottom strip, the keyboard order, the shortcuts of its actions
// and its captions in the installed language. The controls of both strips keep their design
// places and grow when a caption needs more room (StripLayout.h). What the window does with
// them is TFrm_Dorvane's (U_FrmDorvane.h).
//
// Its texts are the window's: they keep the window's translation context, so that a translator
// finds every text of the window together.
class TDorvaneForm : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(brimsel::TFrm_Dorvane)

 public:
  explicit TDorvaneForm(QWidget* parent = nullptr);

 protected:
  // Lays the components out and gives them their captions; the window calls it once its own
  // parts exist, as RetranslateUi may reach them.
  void BuildLayout();
  // The captions, accessible names and tooltips in the installed language (English without a
  // translation); again on every change of language.
  virtual void RetranslateUi();
  // Places the controls of both strips for their captions and the font in use.
  void PlaceStripControls();

  // The components, parents before their children (so children go first when the window goes).
  QFrame Panel1;
  QFrame Panel4;
  QLabel Label1;
  TDriveComboBox DriveComboBox1;
  QCheckBox cbgenero;
  QCheckBox cbManter;
  QLabel Label2;               // "Padrão:", the naming pattern's label
  QComboBox cbPadrao;          // the naming pattern: editable, with presets
  QCheckBox cbFormatos;        // "Todos os formatos": every format TagLib reads
  QLabel Label3;               // "Destino:", the destination's label
  TDestinationEdit edDestino;  // the destination folder; empty: each file's own folder
  QPushButton BHistorico;      // "Histórico…": the journal's batches
  QCheckBox cbCompanheiros;    // "Levar arquivos companheiros": companion files follow
  QCheckBox cbPodar;           // "Remover pastas esvaziadas": emptied folders go
  QLabel Label4;               // "Pasta de listas:", the playlists folder's label
  TDestinationEdit edListas;   // the playlists folder; empty: none
  QCheckBox cbDuplicatas;      // "Mover duplicatas para a lixeira": duplicates go to the trash
  QPushButton BEtiquetas;      // "Etiquetas pelo nome…": tags filled from the files' names
  QFrame Panel7;
  QSplitter Splitter1;  // between the folder panel and the file list
  QFrame Panel2;
  TDirectoryListBox DirectoryListBox1;
  QFrame Panel3;
  TFileListBox FileListBox1;
  QFrame Panel6;
  QFrame Panel5;
  QToolButton BTodas;
  QToolButton BSelecionadas;
  QToolButton BFechar;
  QLabel StatusLine;
  QObject ActionList1;
  QAction Expandir;
  QAction SelectAll;
  QAction Desfazer;
  QAction Historico;
  QAction EtiquetasPeloNome;

  QVBoxLayout FFormLayout;
  QVBoxLayout FPanel1Layout;
  QHBoxLayout FMiddleLayout;
  QVBoxLayout FPanel2Layout;
  QVBoxLayout FPanel3Layout;
};

}  // namespace brimsel

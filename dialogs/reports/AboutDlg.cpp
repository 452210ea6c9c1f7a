/*
 * Builds the about box from its dialog template, without a parent window.
 */
#include "dialogs/reports/AboutDlg.h"

#include "res/Resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT, nullptr) {}

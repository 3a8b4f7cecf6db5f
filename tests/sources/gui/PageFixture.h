#pragma once
// A document after File > New with a page of it shown in a window, and the bytes a section
// writer gives.

#include "app/TOLVDoc.h"
#include "common/gui/OverlapPage.h"
#include "platform/RecordingPlatform.h"
#include "PageDriver.h"
#include "PageTestHelpers.h"
#include "analysis/TimeEvolution.h"
#include "meshsetup/ModelGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

struct PageFixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    QWidget window;

    PageFixture() {
        doc.OnNewDocument();
        new QVBoxLayout(&window);
        window.resize(900, 700);
    }

    // Creates the page in the window and shows it; the page belongs to the window.
    template <class Page>
    Page* Show(Page* page) {
        const bool created = page->Create(&window);
        window.layout()->addWidget(page);
        window.show();
        page->show();
        if (!created)
            return nullptr;
        return page;
    }

    // The input file File > Save writes, the model made saveable first: a block mesh (no mesh
    // file to look for), a time evolution and a material where it has none.
    std::string Saved() {
        doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
        if (doc.m_timeEvolutions.empty())
            doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        if (doc.m_materials.m_materials.empty())
            doc.CreateDefaultMaterials();
        QString why;
        std::string text = pagetest::Saved(doc, rec, &why);
        if (text.empty())
            qWarning("not saved: %s", qPrintable(why));
        return text;
    }
};

using pagetest::Written;
using pagetest::HoldsLines;
using pagetest::PressApply;
using pagetest::PressOk;

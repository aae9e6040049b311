# SFI: the classification tree and the batch run need no widgets; the panel and the two windows do.
find_package(Qt6 REQUIRED COMPONENTS Charts)

target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TIFPTree.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TIFPTree.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TCalcIFPBatch.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TCalcIFPBatch.h
)

target_sources(quorvel_ui PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFlowDiagram.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFlowDiagram.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFlowTree.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFlowTree.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/ZtIFPDiagram.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/ZtIFPDiagram.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TIFPValueEdit.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TIFPValueEdit.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TBarEdit.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TBarEdit.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFrmCalcIFPResultFrame.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFrmCalcIFPResultFrame.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFrmCalcIFPBatchForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFrmCalcIFPBatchForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFrmCalcIFPResultViewForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sfi/TFrmCalcIFPResultViewForm.h
)
target_link_libraries(quorvel_ui PUBLIC Qt6::Charts)

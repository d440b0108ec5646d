#include "order/brokerlink/signerrortexts.h"

#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace signtexts {

namespace {

struct CodeText {
    std::int32_t code;
    const char* text;
};

const CodeText kTableA[] = {
    {0, "成功"},
    {5001, "一般錯誤"},
    {5002, "配置記憶體發生錯誤"},
    {5003, "配置記憶體不足"},
    {5004, "FUNCTION_UNSUPPORT"},
    {5005, "錯誤的參數"},
    {5006, "INVALID_HANDLE"},
    {5008, "Base64 編碼錯誤"},
    {5010, "無法找到指定憑證"},
    {5011, "憑證已過期"},
    {5012, "憑證尚未合法,無法使用"},
    {5013, "憑證可能過期或無法使用"},
    {5014, "憑證主旨錯誤"},
    {5015, "無法找到憑證發行者"},
    {5016, "不合法的憑證簽章"},
    {5017, "憑證用途(加解密,簽驗章)不合適"},
    {5020, "憑證已撤銷"},
    {5021, "憑證已撤銷(金鑰洩露)"},
    {5022, "憑證已撤銷(CA Compromised)"},
    {5023, "憑證已撤銷(聯盟已變更)"},
    {5024, "憑證已撤銷(已取代)"},
    {5025, "憑證已撤銷(已停止)"},
    {5026, "憑證保留或暫禁"},
    {5030, "CRL 已過期"},
    {5031, "不合法的 CRL"},
    {5032, "無法找到 CRL"},
    {5035, "Digest 錯誤"},
    {5036, "不合法的簽章"},
    {5037, "內容錯誤"},
    {5040, "憑證格式錯誤"},
    {5041, "CRL 格式錯誤"},
    {5042, "錯誤的 PKCS7 格式"},
    {5043, "Key 的格式錯誤"},
    {5044, "不合法的 PKCS10 格式"},
    {5045, "不合適的格式"},
    {5050, "OBJ_NOT_FOUND"},
    {5051, "PKCS7_NO_CONTENT"},
    {5052, "PKCS7_NO_CERTIFICATE"},
    {5053, "PKCS7_NO_SIGNERINFO"},
    {5060, "錯誤的憑證或金鑰"},
    {5061, "簽章失敗"},
    {5062, "驗章失敗"},
    {5063, "加密失敗"},
    {5064, "解密失敗"},
    {5065, "產生金鑰失敗"},
    {5070, "使用者按下\"取消\"按鈕"},
    {5080, "無法剖析 XML 文件"},
    {5081, "無法在 XML 中,找到指定的標籤名稱"},
    {5201, "OPENSTORE_ERROR"},
    {5202, "CREATECHAIN_ERROR"},
    {5203, "CRYPTCONTEXT_ERROR"},
    {5204, "找不到關聯的私密金鑰"},
    {5205, "關聯的私密金鑰已被標記成\"不能匯出\""},
    {5206, "STORE_ACCESSDENY"},
};
const char* const kOtherA = "未知的錯誤";
const CodeText kTableB[] = {
    {0, "成功"},
    {11, "CHK_STR\tHTTP 錯誤"},
    {12, "CONSUME_LWS\tHTTP 錯誤"},
    {13, "GET_NUM\tHTTP 錯誤"},
    {14, "NO_DATA\tHTTP 錯誤"},
    {15, "HTTP_STATUS HTTP 錯誤 HTTP 狀態非為 200"},
    {16, "參數錯誤\t必要參數值為 NULL"},
    {17, "憑證密碼錯誤"},
    {21, "網路連線錯誤"},
    {22, "寫入失敗(送)\t網路造成"},
    {23, "讀取失敗(收)\t網路造成"},
    {24, "URL 格式不對"},
    {31, "無法配置記憶體"},
    {32, "訊息加密錯誤"},
    {33, "訊息解密錯誤"},
    {34, "ERR_ANS1"},
    {35, "ERR_NEW"},
    {41, "PKCS #12 格式錯誤"},
    {42, "PKCS #8 格式錯誤"},
    {43, "無法產生亂數"},
    {44, "加簽錯誤"},
    {45, "驗章錯誤"},
    {46, "加密錯誤"},
    {47, "解密錯誤"},
    {48, "KEY 不正確"},
    {51, "TaiCA 傳回錯誤訊息，須參考TaiCA傳回之狀態及錯誤訊息"},
    {52, "TaiCA 回覆訊息型態錯誤"},
    {53, "回覆訊息 rrpid 不對"},
    {99, "不明原因"},
    {1001, "憑證檔案不存在！"},
    {1002, "憑證檔案讀取錯誤！"},
};
const char* const kOtherB = "未知的錯誤！";
const CodeText kTableD[] = {
    {0, "成功"},
    {101, "建立密鑰環境失敗(CryptoAcquire Contex)！"},
    {102, "開啟MS儲存區失敗！"},
    {103, "抓取X509憑證失敗！"},
    {104, "簽字失敗,從MS憑證儲存區中找密鑰！"},
    {201, "建立密鑰環境失敗！"},
    {202, "開啟MS儲存區失敗！"},
    {203, "配置記憶體失敗,從MS憑證儲存區中找憑證！"},
    {301, "建立密鑰環境失敗！"},
    {302, "開啟MS儲存區失敗！"},
    {303, "配置記憶體失敗！"},
    {1001, "函式異常，簽章失敗"},
};
const char* const kOtherD = "未知的錯誤！";
const CodeText kTableE[] = {
    {0, "成功"},
    {81, "開啟檔案失敗"},
    {82, "讀取pfx檔案失敗"},
    {83, "pfx檔案錯誤"},
    {84, "pfx檔案錯誤"},
    {85, "pfx密碼錯誤"},
    {101, "啟用密鑰失敗"},
    {102, "啟用憑證儲存區失敗"},
    {103, "取得簽章憑證失敗"},
    {202, "讀取憑證儲存區失敗"},
    {203, "Get CRYPT_KEY_PROV_INFO 失敗"},
    {402, "訊息Decode失敗"},
    {403, "從簽字資料中抽取資料失敗"},
    {408, "從Message取得資料失敗"},
    {410, "取得KeyContainer失敗"},
    {422, "產生Hash失敗"},
    {423, "取得Hash結果失敗"},
    {501, "未輸入DN_NAME"},
    {1001, "函式異常，簽章失敗"},
    {1002, "pfx檔案讀取錯誤或密碼設定錯誤！"},
};
const char* const kOtherE = "未知的錯誤！";
const CodeText kTableF[] = {
    {0, "成功"},
    {1001, "CA 函式初始化異常終止(TWCACAPIX Library)"},
    {1002, "上一筆資料正在進行簽章，請等一下再執行。"},
    {1003, "未指定憑證檔案路徑或未輸入憑證密碼。"},
    {1004, "未指定憑證簽章模式。"},
    {1005, "簽章動作動作異常終止。"},
    {8001, "一般錯誤"},
    {8002, "配置記憶體發生錯誤"},
    {8003, "TWCA_ERR_BUFFER"},
    {8004, "TWCA_ERR_UNSUPPORT"},
    {8005, "錯誤的參數"},
    {8006, "TWCA_ERR_HANDLE"},
    {8008, "Base64 編碼錯誤"},
    {8009, "檔案存取錯誤"},
    {8010, "無法找到指定憑證"},
    {8011, "憑證已過期"},
    {8012, "憑證尚未合法,無法使用"},
    {8013, "憑證可能過期或無法使用"},
    {8014, "憑證主旨錯誤"},
    {8015, "無法找到憑證發行者"},
    {8016, "不合法的憑證簽章"},
    {8017, "憑證用途(加解密,簽驗章)不合適"},
    {8020, "憑證已撤銷"},
    {8021, "憑證已撤銷(金鑰洩露)"},
    {8022, "憑證已撤銷(CA compromised)"},
    {8023, "憑證已撤銷(聯盟已變更)"},
    {8024, "憑證已撤銷(已取代)"},
    {8025, "憑證已撤銷(已停止)"},
    {8026, "憑證保留或暫禁"},
    {8030, "CRL 已過期"},
    {8031, "不合法的 CRL"},
    {8032, "無法找到 CRL"},
    {8035, "摘要錯誤"},
    {8036, "不合法的簽章"},
    {8037, "內容錯誤"},
    {8040, "憑證格式錯誤"},
    {8041, "CRL 格式錯誤"},
    {8042, "錯誤的 PKCS7 格式"},
    {8043, "Key 的格式錯誤"},
    {8044, "不合法的 PKCS10 格式"},
    {8045, "不合適的格式"},
    {8051, "TWCA_ERR_PKCS7_NO_CONTENT"},
    {8052, "TWCA_ERR_SIGNER"},
    {8053, "TWCA_ERR_SIGNERINFO"},
    {8060, "錯誤的憑證或金鑰"},
    {8061, "簽章失敗"},
    {8062, "驗章失敗"},
    {8063, "加密失敗"},
    {8064, "解密失敗"},
    {8065, "產生金鑰失敗"},
    {8070, "使用者按下\"取消\"按鈕"},
    {8080, "TWCA_ERR_OBJ_NOT_FOUND"},
    {8081, "無法在 XML 中,找到指定的標籤名稱"},
    {8201, "TWCA_ERR_STORE"},
    {8202, "TWCA_ERR_CREATECHAIN"},
    {8203, "TWCA_ERR_CRYPTCONTEXT"},
    {8204, "找不到私密金鑰"},
    {8205, "私密金鑰已被標記成\"不能匯出\""},
    {8206, "TWCA_ERR_STORE_ACCESS"},
    {8207, "PKCS12 錯誤(或憑證密碼錯誤)"},
};
const char* const kOtherF = "未知的錯誤！";
const CodeText kTableG[] = {
    {0, "成功"},
    {4139, "Profile 不存在。"},
    {4199, "使用者取消動作。"},
    {4241, "找不到憑證。"},
    {4245, "憑證不符合。"},
    {4246, "憑證過期。"},
};
const char* const kOtherG = "一般錯誤。";
const CodeText kTableH[] = {
    {0, "功能處理成功(Operation Succeed)"},
    {1, "傳入參數錯誤(Parameter Error)"},
    {2, "記憶體不足(Out of Memory)"},
    {3, "功能處理錯誤(Operation Error)"},
    {4, "憑證找不到(Certificate not Found)"},
    {5, "憑證或CRL格式錯誤(Certificate/CRL Error)"},
    {6, "憑證或CRL找不到簽發單位(Issuer not Found)"},
    {7, "憑證或CRL驗證失敗(Verify Failure by Issuer Public Key)"},
    {8, "憑證或CRL過期(Expired)"},
    {9, "憑證未登記(Not Register)"},
    {10, "憑證已暫禁(Suspend)"},
    {11, "憑證已註銷(Canceled)"},
    {12, "找不到對應的Public Key (Public Key not Found)"},
    {13, "找不到對應的Private Key (Private Key not Found)"},
    {14, "憑證的Public Key與Private Key不相符(Key Pair not Match)"},
    {15, "上載資料格式錯誤(Update Data Format Error)"},
    {16, "下載資料格式錯誤(Download Data Format Error)"},
    {17, "輸入資料格式錯誤(Input Data Format Error)"},
    {18, "Template格式錯誤(Template Format Error)"},
    {19, "資料(如XML element)找不到(Data not Found)"},
    {20, "檔案找不到(File not Found)"},
    {21, "密碼(憑證申請密碼, 憑證註銷密碼)錯誤(Password Invalid)"},
    {22, "通訊錯誤(URL not Found or not Responsed)"},
    {23, "亂碼化運算錯誤(Cryptographic Error)"},
    {24, "金鑰型態錯誤(Key Type Error)"},
    {25, "演算法錯誤(Algorithm Error)"},
    {26, "金鑰長度錯誤(Key Length Error)"},
    {27, "金鑰找不到(Key Id not Found)"},
    {28, "使用者取消選擇憑證(Key Id not Found)"},
    {51, "使用者密碼不合法(User Pin Illegal)"},
    {52, "使用者密碼已鎖定(User Pin Locked)"},
    {61, "URL網址不合法"},
    {62, "抽拔檢驗逾時"},
    {63, "載入憑證載具函式庫錯誤(Token Lib Fail)"},
    {99, "其他錯誤(Others)"},
    {1001, "函式異常，簽章失敗"},
};
const char* const kOtherH = "未知的錯誤！";
const CodeText kTableI[] = {
    {0, "成功"},
    {1001, "無法建立目錄"},
    {1002, "檔案無法讀取"},
    {1003, "檔案無法寫入"},
    {3001, "尚未認證"},
    {3002, "認證失敗"},
    {3003, "下單主機不受信任, 認證失敗"},
    {3004, "認證(回覆)識別元錯誤, 認證失敗"},
    {3005, "重複認證"},
    {3201, "智慧卡服務, 已經停止"},
    {3202, "智慧卡拔插, 作業逾時"},
    {3203, "智慧卡拔插錯誤"},
    {3204, "智慧卡錯誤次數過多, 已經鎖住"},
    {3205, "智慧卡服務已經停止"},
    {3206, "智慧卡密碼錯誤"},
    {3207, "發現停用的智慧卡載具(裝置), 請先排除此問題"},
    {5001, "一般錯誤"},
    {5002, "配置記憶體發生錯誤"},
    {5003, "配置記憶體不足"},
    {5004, "不支援的功能"},
    {5005, "錯誤的參數"},
    {5006, "Handle錯誤"},
    {5008, "Base64 編碼錯誤"},
    {5010, "無法在憑證區中,找到指定憑證"},
    {5011, "憑證已過期"},
    {5012, "憑證尚未合法,無法使用"},
    {5013, "憑證可能過期或無法使用"},
    {5014, "憑證主旨錯誤"},
    {5015, "無法找到憑證發行者"},
    {5016, "不合法的憑證簽章"},
    {5017, "憑證用途(加解密,簽驗章)不合適"},
    {5018, "憑證尚未註冊, 無法找到指定憑證"},
    {5020, "憑證已撤銷"},
    {5021, "憑證已撤銷(金鑰洩露)"},
    {5022, "憑證已撤銷(CA compromised)"},
    {5023, "憑證已撤銷(聯盟已變更)"},
    {5024, "憑證已撤銷(已取代)"},
    {5025, "憑證已撤銷(已停止)"},
    {5026, "憑證保留或暫禁"},
    {5028, "憑證已被CRL撤銷"},
    {5030, "CRL已過期"},
    {5031, "不合法的CRL"},
    {5032, "無法找到CRL"},
    {5034, "CRL簽章值錯誤"},
    {5035, "Digest錯誤"},
    {5036, "不合法的簽章"},
    {5037, "內容錯誤"},
    {5040, "憑證格式錯誤"},
    {5041, "CRL格式錯誤"},
    {5042, "錯誤的PKCS7格式"},
    {5043, "Key的格式錯誤"},
    {5044, "不合法的PKCS10格式"},
    {5045, "不合適的格式"},
    {5046, "CSP 名稱錯誤"},
    {5050, "物件不存在"},
    {5051, "PKCS7內容沒有包含原文"},
    {5052, "PKCS7內容沒有包含憑證"},
    {5053, "PKCS7內容沒有包含簽章資訊"},
    {5060, "金鑰不存在"},
    {5061, "簽章失敗"},
    {5062, "驗章失敗"},
    {5063, "加密失敗"},
    {5064, "解密失敗"},
    {5065, "產生金鑰失敗"},
    {5066, "刪除憑證失敗"},
    {5070, "使用者按下\"取消\"按鈕"},
    {5071, "密碼錯誤"},
    {5080, "無法剖析XML文件"},
    {5081, "無法在XML中,找到指定的標籤名稱"},
    {5200, "列舉 CSP 發生錯誤"},
    {5201, "開啟\"個人憑證區\"失敗"},
    {5202, "憑證鏈不存在"},
    {5203, "無法取得CSP資源"},
    {5204, "找不到關聯的私密金鑰"},
    {5205, "關聯的私密金鑰已被標記成\"不能匯出\""},
    {5206, "個人憑證區存取被拒"},
    {5207, "PKCS12檔案格式錯誤"},
    {5208, "PKCS12 密碼錯誤"},
    {5209, "新密碼及確認密碼不一致"},
    {5221, "開啟\"信任根憑證區\"失敗"},
    {5222, "開啟\"信任中繼憑證區\"失敗"},
    {5223, "開啟\"其他人憑證區\"失敗"},
    {5224, "憑證鏈有誤, 無法信任"},
    {5226, "開啟\"記憶體憑證區\"失敗"},
    {5301, "金鑰長度錯誤"},
    {5302, "金鑰產生失敗"},
    {5303, "憑證交換檔產生失敗"},
    {5304, "憑證請求檔產生失敗"},
    {5305, "ASN1編碼失敗"},
    {5401, "憑證交換檔讀取失敗"},
    {5402, "憑證交換檔寫入失敗"},
    {5901, "Unicode錯誤"},
    {5902, "File Not Found"},
    {5903, "Path Not Found"},
    {5904, "Network path was not found"},
    {5905, "Unknown logon user name or bad password"},
    {5906, "Access Denied, no right"},
    {7701, "一般錯誤"},
    {7704, "所指定的演算法不正確"},
    {7705, "執行簽驗章演算法時發生錯誤"},
    {7706, "簽章值錯誤"},
    {7707, "Reference的摘要值錯誤"},
    {7708, "執行正規化演算法時發生錯誤"},
    {7709, "執行Transform演算法時發生錯誤"},
    {7710, "執行Resolver時發生錯誤"},
    {7711, "找不到簽章值"},
    {7712, "解析XML文件時發生錯誤"},
    {7713, "所指向的文件不存在或為空值"},
    {7714, "憑證內容與<X509Data>的記載不符合"},
    {7715, "XML文件不存在或格式錯誤"},
    {7716, "參數不正確"},
    {7717, "不支援此C14N演算法"},
    {7718, "不支援此簽章演算法"},
    {7719, "不支援此摘要演算法"},
    {8706, "P12 檔尚未載入"},
    {8707, "P12 檔早已載入"},
    {9001, "加解密演算法錯誤"},
    {9002, "加解格式錯誤"},
    {9003, "加解密密碼長度錯誤"},
    {9004, "加密錯誤"},
    {9005, "解密錯誤"},
    {9006, "解密錯誤, 找不到可用憑證"},
};
const char* const kOtherI = "一般錯誤。";
const CodeText kTableJ[] = {
    {0, "Success"},
    {5001, "一般性錯誤 general error"},
    {5002, "記憶體配置錯誤 Memory Allocation Error"},
    {5003, "Buffer too small"},
    {5005, "參數錯誤 Invalid parameter"},
    {5006, "Invalid handle"},
    {5008, "Base64 Encoding/Decoding Error"},
    {5010, "找不到符合憑證 certificate not found"},
    {5011, "憑證已過期 Certicate Expired"},
    {5012, "憑證尚未有效 Certificate can not be used now"},
    {5014, "憑證主旨比對錯誤 Certificate subject not match"},
    {5015, "找不到憑證發行者 Unable to find certificate issuer"},
    {5016, "憑證簽章值無效 Certificate signature is invalid"},
    {5017, "錯誤的金鑰使用方式 Invalid ertificate keyusage"},
    {5020, "憑證已撤銷 Certificate is revoked"},
    {5021, "憑證已撤銷 Certificate is revoked"},
    {5022, "憑證已撤銷 Certificate is revoked"},
    {5023, "憑證已撤銷 Certificate is revoked"},
    {5024, "憑證已撤銷 Certificate is revoked"},
    {5025, "憑證已撤銷 Certificate is revoked"},
    {5026, "憑證已撤銷 Certificate is revoked"},
    {5028, "憑證已撤銷 Certificate is revoked"},
    {5030, "CRL 已過期 CRL expired."},
    {5031, "CRL 尚未有效 CRL not yet valid."},
    {5032, "CRL 找不到 CRL not found."},
    {5034, "CRL 的簽章值錯誤 CRL signature invalid."},
    {5036, "資料的簽章值錯誤 Invalid data signature."},
    {5037, "簽章的原文錯誤 Content not match."},
    {5040, "錯誤的憑證格式 Incorrect Certificate format."},
    {5041, "錯誤的 CRL 格式 Incorrect CRL format."},
    {5042, "錯誤的 PKCS#7 格式 Incorrect PKCS7 format."},
    {5050, "找不到指定物件 Qarv_RTN_OBJ_NOT_FOUND."},
    {5071, "密碼不正確 Qarv_RTN_PASSWD_INVALID."},
    {5204, "找不到私密金鑰 Qarv_RTN_OBJ_NOT_FOUND."},
    {5205, "憑證無法匯出 QarvCAPI_RTN_UNEXPORTABLE."},
    {5206, "權限不足 QarvCAPI_RTN_STORE_ACCESSDENY."},
    {5902, "找不到檔案 Qarv_RTN_FILE_NOT_FOUND."},
    {5906, "沒有權限存取 Qarv_RTN_ACCESS_DENIED."},
    {9005, "此 PKCS#11 不支援此 Function QarvP11_RTN_OBJECT_NOT_EXIST."},
    {9006, "PKCS#11 參數錯誤 QarvP11_RTN_ARGUMENTS_BAD."},
    {9039, "PKCS#11 Pin 碼錯誤 QarvP11_RTN_PIN_INCORRECT."},
    {9040, "PKCS#11 Pin 碼錯誤 QarvP11_RTN_PIN_INCORRECT."},
    {9043, "PKCS#11 Pin Lock QarvP11_RTN_PIN_INCORRECT."},
    {9100, "物件不存在 QarvP11_RTN_OBJECT_NOT_EXIST."},
    {9101, "物件已存在 QarvP11_RTN_OBJECT_EXIST."},
    {9102, "物件發生問題(可能是因為一個以上) QarvP11_RTN_OBJECT_HAS_PROBLEM."},
    {9110, "Load Library 失敗 QarvP11_RTN_LIBRARY_NOT_LOAD."},
    {9111, "Load Library 失敗 QarvP11_RTN_LIBRARY_NOT_LOAD."},
    {9112, "找不到 slot QarvP11_RTN_SLOT_NOT_FOUND."},
};
const char* const kOtherJ = "其他錯誤,請參考元件手冊 Unknown Error, please reference document";

// CAPICOM's own errors: 0x80880000 plus the code.
const CodeText kCapiCom[] = {
    {0x100, "ENCODE_INVALID_TYPE"},
    {0x200, "EKU_INVALID_OID"},
    {0x201, "EKU_OID_NOT_INITIALIZED"},
    {0x210, "CERTIFICATE_NOT_INITIALIZED"},
    {0x211, "CERTIFICATE_NO_PRIVATE_KEY"},
    {0x220, "CHAIN_NOT_BUILT"},
    {0x230, "STORE_NOT_OPENED"},
    {0x231, "STORE_EMPTY"},
    {0x232, "STORE_INVALID_OPEN_MODE"},
    {0x233, "STORE_INVALID_SAVE_AS_TYPE"},
    {0x240, "ATTRIBUTE_NAME_NOT_INITIALIZED"},
    {0x241, "ATTRIBUTE_VALUE_NOT_INITIALIZED"},
    {0x242, "ATTRIBUTE_INVALID_NAME"},
    {0x243, "ATTRIBUTE_INVALID_VALUE"},
    {0x250, "SIGNER_NOT_INITIALIZED"},
    {0x251, "SIGNER_NOT_FOUND"},
    {0x252, "SIGNER_NO_CHAIN"},
    {0x253, "SIGNER_INVALID_USAGE"},
    {0x260, "SIGN_NOT_INITIALIZED"},
    {0x261, "SIGN_INVALID_TYPE"},
    {0x262, "SIGN_NOT_SIGNED"},
    {0x270, "INVALID_ALGORITHM"},
    {0x271, "INVALID_KEY_LENGTH"},
    {0x280, "ENVELOP_NOT_INITIALIZED"},
    {0x281, "ENVELOP_INVALID_TYPE"},
    {0x282, "ENVELOP_NO_RECIPIENT"},
    {0x283, "ENVELOP_RECIPIENT_NOT_FOUND"},
    {0x290, "ENCRYPT_NOT_INITIALIZED"},
    {0x291, "ENCRYPT_INVALID_TYPE"},
    {0x292, "ENCRYPT_NO_SECRET"},
    {0x300, "PRIVATE_KEY_NOT_INITIALIZED"},
    {0x301, "PRIVATE_KEY_NOT_EXPORTABLE"},
    {0x320, "ENCODE_NOT_INITIALIZED"},
    {0x330, "EXTENSION_NOT_INITIALIZED"},
    {0x340, "PROPERTY_NOT_INITIALIZED"},
    {0x350, "FIND_INVALID_TYPE"},
    {0x351, "FIND_INVALID_PREDEFINED_POLICY"},
    {0x360, "CODE_NOT_INITIALIZED"},
    {0x361, "CODE_NOT_SIGNED"},
    {0x362, "CODE_DESCRIPTION_NOT_INITIALIZED"},
    {0x363, "CODE_DESCRIPTION_URL_NOT_INITIALIZED"},
    {0x364, "CODE_INVALID_TIMESTAMP_URL"},
    {0x370, "HASH_NO_DATA"},
    {0x380, "INVALID_CONVERT_TYPE"},
    {0x900, "NOT_SUPPORTED"},
    {0x901, "UI_DISABLED"},
    {0x902, "CANCELLED"},
    {0x903, "NOT_ALLOWED"},
    {0x904, "OUT_OF_RESOURCE"},
    {0x911, "INTERNAL"},
    {0x999, "UNKNOWN"},
    // the store wrapper's own codes
    {0x1001, "未指定簽章主體。"},
    {0x1002, "找不到憑證。"},
};

const CodeText kTableK[] = {
    {8, "系統記憶體容量不足(code : %d)"},
    {11, "資料格式不正確(code : %d)"},
    {13, "資料不正確(code : %d)"},
    {24, "資料長度不正確(code : %d)"},
    {50, "未支援的演算法(code : %d)"},
    {120, "緩衝區不足(code : %d)"},
    {160, "不正確的參數(code : %d)"},
    {232, "沒有簽章內容(code : %d)"},
    {1168, "找不到有效的數位憑證(code : %d)"},
    {1223, "使用者取消作業(code : %d)"},
    {1629, "資料型態不符合(code : %d)"},
};

template <std::size_t N>
const char* Find(const CodeText (&table)[N], std::int32_t code, const char* other)
{
    const CodeText* end = table + N;
    const CodeText* it =
        std::lower_bound(table, end, code, [](const CodeText& row, std::int32_t c) { return row.code < c; });
    return it != end && it->code == code ? it->text : other;
}

std::string Coded(const char* text, std::int32_t code)
{
    return Format("%s (Code : %d)", text, code);
}

template <std::size_t N>
bool Plain(const CodeText (&table)[N], const char* other, std::int32_t code, std::string& text)
{
    text = Coded(Find(table, code, other), code);
    return code != 0;
}

} // namespace

std::string FillFormat(const std::string& format, std::initializer_list<FormatArg> args)
{
    try {
        return Format(format, args);
    } catch (const std::exception&) {
        return format;
    }
}

bool CapiComText(std::int32_t code, std::string& text)
{
    if (code == 0) {
        text = Coded("成功", 0);
        return false;
    }
    text = Coded(Find(kCapiCom, code & 0xFFFF, "Unknown Error"), code);
    return true;
}

bool TableText(int libType, std::int32_t code, std::string& text)
{
    switch (libType) {
    case 1:
    case 2:
        text = Coded(Find(kTableA, code, kOtherA), code);
        return code != 0 && code != 5070;
    case 3:
    case 4:
        return Plain(kTableD, kOtherD, code, text);
    case 5:
    case 6:
        return Plain(kTableF, kOtherF, code, text);
    case 7:
    case 8:
        return Plain(kTableG, kOtherG, code, text);
    case 9:
    case 10:
        return Plain(kTableB, kOtherB, code, text);
    case 11:
    case 12:
        return CapiComText(code, text);
    case 13:
    case 14:
        return Plain(kTableE, kOtherE, code, text);
    case 15:
    case 16:
        return Plain(kTableH, kOtherH, code, text);
    case 17:
    case 18:
        return Plain(kTableI, kOtherI, code, text);
    case 19:
    case 20:
        return Plain(kTableJ, kOtherJ, code, text);
    case 25:
    case 26:
        text = FillFormat(Find(kTableK, code, "簽章錯誤(code : %d)"), {code});
        return true;
    default:
        text = Coded("Unknown Error", code);
        return true;
    }
}

std::string CutCharacters(const std::string& text, std::size_t max)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (count++ == max)
            return text.substr(0, i);
    }
    return text;
}

std::string ComponentText(const std::string* componentMessage, std::int32_t code)
{
    if (!componentMessage)
        return Format("GetCapiErrorMsg() fail. (CapiErrorCode : %d)", code);
    return CutCharacters(*componentMessage + "\r\n(CapiErrorCode : " + std::to_string(code) + ")", 259);
}

std::string FormatAccountLabel(const records::AccountRecord* a, const TextSource& texts)
{
    if (!a)
        return "( -- )bhno-cseq sname";
    std::string kind;
    switch (a->AccountType) {
    case 'T':
        kind = texts(3843);
        break;
    case 'F':
        kind = texts(30252);
        break;
    case 'M':
        kind = texts(3845);
        break;
    case 'S':
        kind = texts(30254);
        break;
    default:
        kind = " -- ";
        break;
    }
    const std::string branch(a->BranchCode, strnlen(a->BranchCode, sizeof a->BranchCode));
    const std::string number(a->AccountNo, strnlen(a->AccountNo, sizeof a->AccountNo));
    const std::string name(a->Text29, strnlen(a->Text29, sizeof a->Text29));
    return Format("(%s)%s-%07d %s", kind, plat::Cp950ToUtf8(branch), std::atoi(number.c_str()),
                  plat::Cp950ToUtf8(name));
}

std::string ErrorText(const records::AccountRecord* account, int libType, const TextSource& texts)
{
    if (!account)
        return {};
    const std::uint32_t word = records::AccountLoginWord(*account);
    const std::int32_t code = static_cast<std::int32_t>((word >> 8) & 0xFFFF);
    if ((word & 0xFF) != 1)
        return texts(3193);
    if (code == 0xFFFF)
        return texts(33890);
    if (static_cast<unsigned char>(libType) > 26)
        return "Unknown CA Library.(ErrorCode : " + std::to_string(code) + ")";
    if (libType == 0)
        return texts(32562);
    std::string text;
    TableText(libType, code, text);
    return text;
}

std::string ErrorCaption(int libType, const TextSource& texts)
{
    switch (static_cast<unsigned char>(libType)) {
    case 0:
        return texts(34111);
    case 3:
    case 4:
        return texts(34115);
    case 5:
    case 6:
        return texts(34116);
    case 7:
    case 8:
        return texts(34118);
    case 9:
    case 10:
        return texts(34109);
    case 11:
    case 12:
        return texts(34110);
    case 13:
    case 14:
        return texts(34114);
    case 15:
    case 16:
        return texts(34113);
    case 17:
    case 18:
        return "簽章元件訊息 (Brennick)";
    case 19:
    case 20:
        return "簽章元件訊息 (TOLVARYCAPIATL)";
    case 21:
    case 22:
        return "簽章元件訊息 (OssaricATL)";
    case 23:
    case 24:
        return "簽章元件訊息 (QuendleATL)";
    case 25:
    case 26:
        return "簽章元件訊息 (ZovuvMSCrypto)";
    case 1:
    case 2:
        return texts(34112);
    default:
        return texts(34117);
    }
}

bool FormatComError(std::int32_t result, const std::string& reason, const std::string& text, std::string& out)
{
    if (result >= 0)
        return false;
    out = Format("錯誤代碼 : %08X\n\n錯誤原因 : %s\n\n錯誤訊息 : %s", static_cast<std::uint32_t>(result), reason, text);
    return true;
}

} // namespace signtexts

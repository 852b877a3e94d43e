<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of a mortgage programme: the bank's address and links, the programme's note and
     the provider of the programmes, whose link opens the provider's site. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:str="http://exslt.org/strings" extension-element-prefixes="str">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template name="link">
    <xsl:param name="text"/>
    <xsl:if test="normalize-space($text) != ''">&lt;link&gt;<xsl:value-of select="normalize-space($text)"/>&lt;/link&gt;</xsl:if>
  </xsl:template>
  <xsl:template match="/*">
    <adapters>
      <adapter control="eBankAddress" text="{bank_address}"/>
      <adapter control="eBankUrl">
        <xsl:attribute name="text"><xsl:call-template name="link"><xsl:with-param name="text" select="bank_url"/></xsl:call-template></xsl:attribute>
      </adapter>
      <adapter control="eBankEmail">
        <xsl:attribute name="text"><xsl:call-template name="link"><xsl:with-param name="text" select="bank_email"/></xsl:call-template></xsl:attribute>
      </adapter>
      <adapter control="eBankCalcUrl">
        <xsl:attribute name="text"><xsl:call-template name="link"><xsl:with-param name="text" select="bank_calc_url"/></xsl:call-template></xsl:attribute>
      </adapter>
      <adapter control="eBankDocUrls">
        <xsl:attribute name="text">
          <xsl:for-each select="str:tokenize(string(bank_doc_urls), ' ;,&#10;&#13;')">
            <xsl:if test="position() > 1"><xsl:text> </xsl:text></xsl:if>
            <xsl:call-template name="link"><xsl:with-param name="text" select="."/></xsl:call-template>
          </xsl:for-each>
        </xsl:attribute>
      </adapter>
      <adapter control="mmComment">
        <xsl:attribute name="text">
          <xsl:value-of select="concat(name, ' (', bank_name, '). ')"/>
          <xsl:if test="string(cm_fmt)"><xsl:value-of select="cm_fmt"/>. </xsl:if>
          <xsl:text>Данные об ипотечных программах предоставлены: &lt;link&gt;Ипотечный навигатор&lt;/link&gt;</xsl:text>
        </xsl:attribute>
      </adapter>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
